#pragma once

// Status codes of the exported engine functions: 0 (or a count) is success, a negative value tells
// what failed. Inside the translation pipeline a failing stage throws JEException with one of them.
enum EngineStatus : int {
    EG_OK = 0,
    EG_ERR_NO_USER_DICT_FD = -1,
    EG_ERR_MEMORY = -1000,
    EG_ERR_ARGUMENT = -1001,
    EG_ERR_BUFFER_SIZE = -1002,
    EG_ERR_PIPELINE = -1003,
    EG_ERR_NOT_INITIALISED = -1004,
    EG_ERR_DICT_NUMBER = -1011,
    EG_ERR_NEGATIVE_INDEX = -1012,
    EG_ERR_STOPPED = -3000,
    EG_ERR_STOPPED_OTHER = -3001,
    EG_ERR_ANALYSIS_LIMIT = -4000,
    EG_ERR_PAIR_MISMATCH = -4002,
    EG_ERR_PAIR_APPLY = -4003,
    EG_ERR_NO_JOB = -4004,
    EG_ERR_TOO_MANY_SPANS = -4008,
    EG_ERR_DICT_DESCRIPTION = -4011,
    EG_ERR_NO_ENTRY = -4016,
    EG_ERR_USER_DICT = -4018,
    EG_ERR_DICT_NAME = -4020,
    EG_ERR_REFUSED = -9998,
};

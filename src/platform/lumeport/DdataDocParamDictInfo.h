#pragma once

#include <string>

#include "lumeport/CengineAccessDataDict.h"

// The dictionary settings of a document: the learning dictionary switches and path, the default
// user dictionary, the document's list and the direction's shared list. The dictionary dialogs get
// the same record, and so does the dictionary browser library: it lies here, under both.
struct DdataDocParamDictInfo {
    int m_bUseLearnDic = 1;  // "UseLearnDic"
    int m_bLearnDicReadOnly = 0;  // "LearnDicReadOnly"
    std::string m_strLearnDic;  // learning dictionary path without extension ("LearnDic")
    std::string m_strUserDic;  // default user dictionary path without extension ("UserDic")
    int m_bAddUserDic = 0;  // the default user dictionary is still to be added
    int m_bChecked = 0;  // the shared list has been checked with the engine
    CengineAccessDataDictList m_dictList;  // the dictionaries the document uses, in engine order
    CengineAccessDataDictList* m_pSharedList = nullptr;  // every dictionary known for the direction
};

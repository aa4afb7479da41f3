#pragma once

#include <cstdint>

// The private request of an option page to its sheet: a code and an argument, answered with an
// int. The message number and the codes are the ones the pages and the colour buttons send.
constexpr unsigned WM_OPT_SHEET_REQUEST = 0x54AF;

namespace EoptRequest {
constexpr int OPTREQ_COLOR_CHANGED = 0x10;  // a colour button changed; the argument is its control id
constexpr int OPTREQ_RESET_ENV = 0x20;  // argument 0
constexpr int OPTREQ_IMPORT = 0x30;  // argument: const std::string* path
constexpr int OPTREQ_EXPORT = 0x40;  // argument: const std::string* path
constexpr int OPTREQ_CHECK_STYLE = 0x50;  // argument 0
constexpr int OPTREQ_ENABLE_RESET = 0x100;  // argument: 0 or 1
constexpr int OPTREQ_RENAME_DICT = 0x1000;  // argument: CoptDataMgr::Request*
constexpr int OPTREQ_ADD_DICT = 0x2000;
constexpr int OPTREQ_ADD_SHARED_DICT = 0x2001;
constexpr int OPTREQ_GET_DICT_PROPERTY = 0x3000;
}  // namespace EoptRequest

// The sheet as a page reaches it.
class IoptSheet {
public:
    virtual ~IoptSheet() = default;
    // Serves a request; any code it does not know answers 0 and changes nothing.
    virtual int OnOptRequest(int code, intptr_t argument) = 0;
};

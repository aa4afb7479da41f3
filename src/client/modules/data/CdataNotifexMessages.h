#pragma once

#include "modules/data/DdataFileEnv.h"

class CdataAppParam;

// The file services' messages and trace lines through the program's message and trace library.
class CdataNotifexMessages : public CdataFileMessages {
public:
    void DisplayId(uint32_t type, int32_t id, int64_t first = 0, int64_t second = 0) override;
    void DisplayText(uint32_t type, const std::string& text) override;
    int32_t GetResultCode() override;
    std::string LoadString(int32_t id) override;
    void Trace(const std::string& line) override;
};

// An environment for the file services over the settings object's folders and edition. The settings
// object must have run Init; messages may be null.
DdataFileEnv MakeFileEnv(const CdataAppParam& settings, CdataFileMessages* messages);

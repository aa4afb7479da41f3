#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// What the file services (file types, code pages, work files, packages, conversion and input
// preparation) need of the settings object and of the message library. The settings object fills one
// and hands it to them; tests fill one of their own.

// The calls of the message and trace library that the file services make. Texts are UTF-8.
class CdataFileMessages {
public:
    virtual ~CdataFileMessages() = default;
    // Shows a message of the library's table by id, with up to two numbers for its text.
    virtual void DisplayId(uint32_t type, int32_t id, int64_t first = 0, int64_t second = 0) = 0;
    // Shows a given text.
    virtual void DisplayText(uint32_t type, const std::string& text) = 0;
    // The answer to the last question: 6 yes, 7 no.
    virtual int32_t GetResultCode() = 0;
    // The text of a message of the library's table.
    virtual std::string LoadString(int32_t id) = 0;
    // Writes one trace line.
    virtual void Trace(const std::string& line) = 0;
};

// Message type words the file services pass.
enum : uint32_t {
    kMsgStatus = 0x100,
    kMsgNotice = 0x201,
    kMsgError = 0x202,
    kMsgQuestion = 0x401,
};
constexpr int32_t kAnswerYes = 6;

struct DdataFileEnv {
    std::filesystem::path workFolder;    // the user's work folder
    std::filesystem::path moduleFolder;  // the folder of the program itself
    std::filesystem::path commonFolder;  // the installation's common folder (catalogs)
    std::filesystem::path conversionLibrary;  // a configured conversion library; empty: beside the program
    int32_t editionIndex = 0;            // 0 Vo, 1 Ruk, 2 Tesk, 3 Dravon, 4 Mirel
    std::string editionName;
    std::string lastError;               // the settings object's last error text
    int32_t currentFileType = 0;         // the type of the file being opened or saved
    CdataFileMessages* messages = nullptr;  // null: nothing is shown or traced

    void Trace(const std::string& line) const
    {
        if (messages)
            messages->Trace(line);
    }
};

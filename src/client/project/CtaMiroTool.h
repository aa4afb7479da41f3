#pragma once

#include "automation/CautoObject.h"

#include <cstdint>
#include <string>

class CtaMiroAppDoc;

// The file services a script gets from trpTool ("Brennic.Automation.Tool"): the script file dialogs,
// the check and preparation of input files, document conversion to text, code-page conversion, the
// direction's pre- and post-processing patterns, script-engine runs, temporary names, and deleting,
// renaming and making files and folders. Each method answers its status; trmGetErrMsg the text of the
// last failure. Paths are UTF-8. GUI thread only.
class CtaMiroTool : public automation::IautoObject {
public:
    static constexpr const char* kInterface = "Brennic.Automation.Tool";
    // The text of an unknown file type (the check of a file the program cannot read).
    static constexpr const char* kUnknownTypeText = "このファイルの種類は扱えません";

    explicit CtaMiroTool(CtaMiroAppDoc& appDoc) : m_appDoc(appDoc) {}
    const automation::AutoInterface& GetInterface() const override;
    automation::AutoResult Invoke(const std::string& method, const std::vector<automation::AutoValue>& args) override;
    automation::AutoResult GetProperty(const std::string& property) override;
    automation::AutoResult PutProperty(const std::string& property, const automation::AutoValue& value) override;

    std::string FileDialog(bool open, const std::string& path, const std::string& title, const std::string& filter);
    int16_t PatternProcess(bool pre, const std::string& input, const std::string& output);
    int16_t ConvertDocument(const std::string& input, const std::string& output);
    int16_t Sed(const std::string& script, const std::string& input, const std::string& output);
    std::string GetTempName(const std::string& folder);
    int16_t EncodeDocument(const std::string& input, const std::string& output, const std::string& charset,
                           int16_t fromShiftJis);
    int16_t CheckFile(const std::string& path);

private:
    CtaMiroAppDoc& m_appDoc;
    std::string m_strErrMsg;
    std::string m_strKind;
    std::string m_strFileType;
    std::string m_strCharSet;
};

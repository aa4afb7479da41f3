#pragma once

#include <string>
#include <vector>

// One entry of the user script list, and at the same time the request a caller fills and hands to
// the script runner: the script, whether the running script shows in the notification area, the
// document type, the type names of its input (IF) and output (OF) files and its arguments in order.
// Texts are UTF-8. A plain value; not thread-safe.
struct CtoolScriptData {
    enum : int { kInput = 0, kOutput = 1, kOperation = 2, kSystem = 3, kOther = -1 };

    CtoolScriptData() = default;
    CtoolScriptData(std::string name, std::string type, std::string path, std::string extra);
    // 0 Input, 1 Output, 2 Operation, 3 System (case-insensitive), -1 any other text.
    static int ScriptTypeOf(const std::string& type);

    // Attribute 2 gives the script type with true; any other attribute answers false and leaves
    // value unchanged.
    bool GetIntValue(int attribute, int* value) const;
    // 0 name, 1 path, 2 type text, 3 extra text, with true; any other attribute answers false and
    // leaves value unchanged.
    bool GetString(int attribute, std::string& value) const;

    // The script host's arguments after its interpreter: the script, "/ST:1", "/PID:" with the
    // application's automation identifier, "/TK:" with the direction (kind 0 "EJ", 1 "JE", -1 that
    // of the active document window; empty for none or any other kind), "/DT:" when a document type
    // is set, "/IF:" and "/OF:" when their type names are set, then the arguments. Every value is one
    // argument whatever it holds (blanks, quotes, line breaks, a leading "/"): nothing goes through a
    // shell, and no value can add a switch or an argument.
    std::vector<std::string> GetCommandLine(int kind) const;
    // The same as one line after "wscript.exe", each piece followed by a blank, the script and the
    // arguments quoted, for the trace only: it is never parsed.
    std::string GetCommandText(int kind) const;

    std::string m_strName;
    std::string m_strPath;
    std::string m_strExtra;
    std::string m_strType;
    int m_nType = kOther;
    int m_bNotify = 0;
    std::string m_strDocType;
    // IF (input) and OF (output) type names.
    std::string m_strFile[2];
    std::vector<std::string> m_arrArgs;

private:
    struct Piece {
        std::string text;
        bool quoted;
    };
    std::vector<Piece> pieces(int kind) const;
};

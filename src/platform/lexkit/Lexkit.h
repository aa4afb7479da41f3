#pragma once

// The dictionary tools, the stand-in of the tool dialog library: compile a dictionary source into
// a user dictionary, showing the compile's log, and write a user dictionary back out as a source.
// The engine's dictionary interface is called on the engine thread only.

#include <string>
#include <vector>

class CengineWorker;

// Compiles the source file (dictionary source form, Shift-JIS) into the compiled user dictionary
// at target (without extension). The compile goes into a new dictionary beside the target, which
// replaces the target only when every line compiled: a bad line stores nothing. log receives one
// UTF-8 line per report ("12 行目: ..." with the line number) and the outcome. 0, or the
// interface's code.
int LexkitCompile(CengineWorker& worker, const std::string& source, const std::string& target,
                  std::vector<std::string>& log);
// Writes the dictionary at path (without extension) as a source file at output. 0, or the code.
int LexkitDecompile(CengineWorker& worker, const std::string& path, const std::string& output,
                    std::vector<std::string>& log);

// The tool dialogs, as the dictionary command calls them; each runs to its end over parent (a
// wxWindow*). The conversion between source forms is not available and says so.
class CdicToolDlgs {
public:
    CdicToolDlgs(void* parent, CengineWorker* worker, std::string userFolder);
    void CreateDicCompDlg();
    void CreateDicConvDlg();
    void CreateDicDecompDlg();

private:
    void* m_pParent;
    CengineWorker* m_pWorker;
    std::string m_strUserFolder;
};

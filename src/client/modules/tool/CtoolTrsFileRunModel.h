#pragma once

#include "modules/file/CtoolScriptManager.h"
#include "modules/tool/CtoolTrsFileRunState.h"

#include <string>
#include <vector>

class CdataAppParam;

// What the file translation dialog shows and keeps (profile section "ToolTrsFile"): the file list,
// the encoding, where and as what the outputs go, the filters and scripts of both sides and
// whether confirmations are shown. The dialog copies these into its controls and back; OK writes
// the profile and gives the run's choice. Not thread-safe.
class CtoolTrsFileRunModel {
public:
    // The output type combo's entries; index + 1 is the output type index.
    static const std::vector<std::string>& OutputTypeNames();
    // The file type of an output type index: 1 gives 6, 2 gives 1, 3 gives 13, 4 gives 5, 5 gives 4,
    // 6 gives 3, 9 to 11 give 17 to 19, any other 6.
    static int FileTypeOfOutputIndex(int index);
    // The output index used for an input of a file type: "訳文ファイル" (4) of an HTML, XML or Office
    // original is that original written back in its own format (6, 8, 9, 10, 11).
    static int EffectiveOutputIndex(int inputType, int outputIndex);

    CtoolTrsFileRunModel(CdataAppParam& settings, int direction);

    // Reads the profile, the filter folders and the script list.
    void Load();
    // The output folder, made when missing; the home folder when it cannot be made. The folder the
    // dialog opens its file choosers in.
    std::string PrepareOutputFolder() const;

    // Appends the paths not listed yet; answers the indexes of the added entries.
    std::vector<int> AddFiles(const std::vector<std::string>& paths);
    void RemoveFiles(std::vector<int> indexes);
    // Moves the entry one place up (-1) or down (+1); false when it cannot move.
    bool MoveFile(int index, int by);
    std::string CountText() const;
    bool CanStart() const { return !m_files.empty(); }
    // The output filter and script apply only to an output type that can be opened as a source.
    bool IsOutputSideEnabled() const;

    // The encoding combo's entries: "自動判定", then the code-page table by display name.
    static std::vector<std::string> EncodingNames();
    // "適用しない" and the filter files of the side (0 input, 1 output).
    std::vector<std::string> FilterNames(int side) const;
    // "適用しない" and the script-list entries of the side's kind.
    std::vector<std::string> ScriptNames(int side) const;

    // Writes the profile and answers the run's choice.
    DtoolTrsFileRunChoice Ok();

    std::vector<std::string> m_files;
    int m_nEncodingIndex = 0;
    int m_nOutDirType = 1;
    std::string m_strOutDir;
    int m_nOutFileType = 1;
    int m_bStopConf = 0;
    int m_nFilterIndex[2] = {0, 0};
    int m_nScriptIndex[2] = {0, 0};

private:
    int readInt(const char* key, int defaultValue) const;
    std::string readString(const char* key, const std::string& defaultValue) const;
    void writeInt(const char* key, int value) const;
    void writeString(const char* key, const std::string& value) const;
    std::string filterFolder(int side) const;
    const CtoolScriptData* scriptEntry(int side, int index) const;

    CdataAppParam& m_settings;
    int m_nDirection;
    std::string m_strKey;
    CtoolScriptManager m_scripts;
    std::vector<std::string> m_filterFiles[2];
};

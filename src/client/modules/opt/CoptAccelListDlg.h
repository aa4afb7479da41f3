#pragma once

#include <string>
#include <vector>

class CoptAccelData;
class CoptAccelMenuData;
class CoptAccelMenuElement;

// The logic of the dialog "アクセラレータキーの一覧": one row per assigned key, by category and
// command in menu order, and the list written as text or comma-separated values.
class CoptAccelListDlg {
public:
    static constexpr const char* kTitle = "アクセラレータキーの一覧のテキスト出力";
    static constexpr const char* kFileFilter =
        "テキストファイル (*.txt)|*.txt|CSVファイル(カンマ区切り) (*.csv)|*.csv|すべてのファイル|*";
    static constexpr const char* kColumns[3] = {"アクセラレータキー", "分類", "コマンド"};

    struct Row {
        std::string key;
        std::string category;
        std::string command;
        const CoptAccelMenuElement* element = nullptr;
    };

    void SetData(const CoptAccelData* table, const CoptAccelMenuData* list);
    // One row per key of every command of every category, in order; a command without keys
    // gives none, a command of two categories gives its rows twice.
    void BuildRows();
    const std::vector<Row>& GetRows() const { return m_rows; }

    // Writes the rows in Shift-JIS with CR LF line ends: as text in columns (the key padded to
    // byte column 30, the category to 20 more, at least one blank each) or as "key,category,
    // command" unquoted; the column titles first with header. Replaces the file only once it is
    // written whole. 1 on success, 0 for an empty path or a failed write.
    int WriteList(const std::string& path, bool header, bool comma) const;
    // After the file dialog: writes the list (comma-separated for a ".csv" path) and reports a
    // failure. True when written.
    bool TextOutput(const std::string& path) const;
    // The column widths for a client width: 28 % and 17 %, the third the rest.
    static void ResizeColumns(int clientWidth, int widths[3]);

private:
    const CoptAccelData* m_pTable = nullptr;
    const CoptAccelMenuData* m_pMenuData = nullptr;
    std::vector<Row> m_rows;
};

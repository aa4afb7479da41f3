/*
 * Joins the shortcut table with the category list into rows and writes them to a file. SetData
 * comes first, then BuildRows, and WriteList and TextOutput use the rows built last. The table and
 * the list are not owned, and each row keeps a pointer into the list, so both must outlive their
 * use here.
 */
#include "modules/opt/CoptAccelListDlg.h"

#include "codepage/CodePage.h"
#include "modules/opt/CoptAccelData.h"
#include "modules/opt/CoptAccelDlg.h"
#include "modules/opt/CoptAccelMenuData.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cctype>

namespace {

std::string toShiftJIS(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

std::string padded(const std::string& field, size_t width)
{
    // With width 30, a field of 12 bytes gets 18 blanks, and one of 30 or more gets a single
    // blank, so columns never touch.
    return field + std::string(field.size() < width ? width - field.size() : 1, ' ');
}

}  // namespace

void CoptAccelListDlg::SetData(const CoptAccelData* table, const CoptAccelMenuData* list)
{
    m_pTable = table;
    m_pMenuData = list;
}

void CoptAccelListDlg::BuildRows()
{
    m_rows.clear();
    if (!m_pTable || !m_pMenuData)
        return;
    for (int c = 0; c < m_pMenuData->GetCount(); ++c) {
        const CoptAccelMenuParam* category = m_pMenuData->GetAt(c);
        for (int e = 0; category && e < category->GetCount(); ++e) {
            const CoptAccelMenuElement* element = category->GetAt(e);
            // A command missing from the table gives null and so no row.
            const CoptAccelParam* param = m_pTable->FindByCommand(element->GetCommand());
            for (int k = 0; param && k < param->GetCount(); ++k)
                m_rows.push_back({CoptAccelDlg::FormatKey(param->GetAt(k)), category->GetName(), element->GetName(),
                                  element});
        }
    }
}

int CoptAccelListDlg::WriteList(const std::string& path, bool header, bool comma) const
{
    if (path.empty())
        return 0;
    auto line = [comma](const std::string& key, const std::string& category, const std::string& command) {
        // Conversion comes before padding because widths count Shift-JIS bytes: "分類" takes 4 bytes
        // there but 6 in UTF-8, so it gets 16 blanks to reach 20.
        const std::string k = toShiftJIS(key);
        const std::string c = toShiftJIS(category);
        const std::string m = toShiftJIS(command);
        return (comma ? k + "," + c + "," + m : padded(k, 30) + padded(c, 20) + m) + "\r\n";
    };
    std::string bytes;
    if (header)
        bytes += line(kColumns[0], kColumns[1], kColumns[2]);
    for (const Row& row : m_rows)
        bytes += line(row.key, row.category, row.command);
    return CoptUtil::ReplaceFile(path, bytes) ? 1 : 0;
}

bool CoptAccelListDlg::TextOutput(const std::string& path) const
{
    std::string extension = CoptUtil::GetFileExt(path);
    // Lower case makes ".CSV" select the comma form as well.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (WriteList(path, true, extension == ".csv") == 1)
        return true;
    CoptUtil::ShowMessage(kTitle, "アクセラレータキーの一覧を書き込めません。", CmsgType::kBox | CmsgType::kError);
    return false;
}

void CoptAccelListDlg::ResizeColumns(int clientWidth, int widths[3])
{
    widths[0] = clientWidth * 28 / 100;
    widths[1] = clientWidth * 17 / 100;
    // The rest takes up the rounding: a width of 555 gives 155, 94 and 306.
    widths[2] = clientWidth - widths[0] - widths[1];
}

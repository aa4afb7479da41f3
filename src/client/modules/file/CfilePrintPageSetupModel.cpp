/*
 * Edits a working copy of the print record and writes it back to the settings when OK is accepted.
 * The constructor takes the copy and builds the list of face names; the form, face, size and reset
 * calls then act on that copy. Ok compares the copy with the live record, puts the new margins
 * into the live record so that they can be measured, and then either restores the old record or
 * writes the remaining fields.
 */
#include "modules/file/CfilePrintPageSetupModel.h"

#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr const char* kItemCodes[] = {"&T", "&f", "&F", "&p", "&P", "&d", "&D", "&m", "&M", "&u", "&U", "&v", "&V", "|"};
// kItems must equal the length of kItemCodes, because ItemCode uses the distance from the first
// command as an index without another check.
constexpr unsigned kHeaderFirst = 37300, kFooterFirst = 37320, kItems = 14;

// Adding half the divisor rounds a non-negative product to the nearest whole number, and the
// 64-bit product cannot overflow. 12 points at 96 per inch give (12 * 96 + 36) / 72 = 16, and 16 *
// 72 at 96 gives 12 again.
int MulDivRounded(int a, int b, int c) { return c == 0 ? 0 : static_cast<int>((static_cast<int64_t>(a) * b + c / 2) / c); }

}  // namespace

CfilePrintPageSetupModel::CfilePrintPageSetupModel(CdataAppParam& settings, int resolution,
                                                   std::vector<DfilePrintFace> faces, std::function<int()> check)
    : m_settings(settings), m_nResolution(resolution > 0 ? resolution : 96), m_faces(std::move(faces)),
      m_check(std::move(check)), m_work(settings.GetPrintSetting())
{
    // The check takes no arguments and reads the settings, not m_work, which is why Ok stores the
    // margins there before calling it.
    if (!m_check) m_check = [this] { return m_settings.CheckPrintMargins(); };
    for (const DfilePrintFace& face : m_faces) {
        if (face.name.empty() || face.name[0] == '@') continue;
        // Only the names are made unique; m_faces keeps repeated entries, whose sizes SizesOf
        // merges.
        if (std::find(m_faceNames.begin(), m_faceNames.end(), face.name) == m_faceNames.end())
            m_faceNames.push_back(face.name);
    }
}

int CfilePrintPageSetupModel::FormControl() const { return m_work.TYPE == 0 ? 6331 : m_work.TYPE == 1 ? 6332 : 6330; }

void CfilePrintPageSetupModel::ChooseForm(int control)
{
    // Any control other than 6331 and 6332 selects the pair form.
    m_work.TYPE = control == 6331 ? 0 : control == 6332 ? 1 : 2;
}

std::string CfilePrintPageSetupModel::ItemCode(unsigned command)
{
    // Both menus share one code table: 37302 and 37322 each give index 2, "&F". The numbers
    // between the two ranges, 37314 to 37319, give an empty code.
    if (command >= kHeaderFirst && command < kHeaderFirst + kItems) return kItemCodes[command - kHeaderFirst];
    if (command >= kFooterFirst && command < kFooterFirst + kItems) return kItemCodes[command - kFooterFirst];
    return {};
}

std::string CfilePrintPageSetupModel::InsertItem(const std::string& text, size_t selStart, size_t selEnd,
                                                 unsigned command, size_t& caret)
{
    const std::string code = ItemCode(command);
    selStart = std::min(selStart, text.size());
    // selStart is limited first because clamp needs a lower bound no greater than the upper one.
    // With "abc", a selection from 1 to 2 and "&p", the result is "a&pc" and the caret is 3.
    selEnd = std::clamp(selEnd, selStart, text.size());
    caret = selStart + code.size();
    return text.substr(0, selStart) + code + text.substr(selEnd);
}

// Sizes come in order of first appearance, not sorted, and an unknown face gives an empty list.
std::vector<int> CfilePrintPageSetupModel::SizesOf(const std::string& face) const
{
    std::vector<int> sizes;
    for (const DfilePrintFace& f : m_faces) {
        if (f.name != face) continue;
        if (f.scalable) {
            for (int s : kStandardSizes)
                if (std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
        } else {
            for (int s : f.sizes)
                if (std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
        }
    }
    return sizes;
}

int CfilePrintPageSetupModel::SelectedSize() const
{
    // The height may carry either sign, so its magnitude is converted: -16 at 96 per inch shows as
    // 12 points. A height that rounds to 0 falls back to the first size of the face.
    const int points = MulDivRounded(std::abs(m_work.font.lfHeight), 72, m_nResolution);
    if (points > 0) return points;
    const std::vector<int> sizes = SizesOf(m_work.font.lfFaceName);
    return sizes.empty() ? 0 : sizes.front();
}

void CfilePrintPageSetupModel::ChooseFace(const std::string& face) { SetFaceName(m_work.font, face); }

// By the LOGFONT convention a negative height means character height without internal leading,
// which is what a point size measures.
void CfilePrintPageSetupModel::ChooseSize(int points) { m_work.font.lfHeight = -MulDivRounded(points, m_nResolution, 72); }

void CfilePrintPageSetupModel::Reset() { m_settings.LoadPrintDefault(&m_work); }

bool CfilePrintPageSetupModel::differs() const
{
    const DprintSetting& s = m_settings.GetPrintSetting();
    return s.TYPE != m_work.TYPE || s.MTOP != m_work.MTOP || s.MBOTTOM != m_work.MBOTTOM || s.MLEFT != m_work.MLEFT ||
           s.MRIGHT != m_work.MRIGHT || s.HSTR != m_work.HSTR || s.FSTR != m_work.FSTR || s.HSP != m_work.HSP ||
           s.FSP != m_work.FSP || s.SENTNUM != m_work.SENTNUM || s.BORDER != m_work.BORDER || !(s.font == m_work.font);
}

CfilePrintPageSetupModel::Outcome CfilePrintPageSetupModel::Ok(const std::string& typedFace, int typedSize)
{
    // A typed face that is not in the offered list is ignored and the working face stays; a typed
    // size of 0 likewise keeps the working height.
    if (std::find(m_faceNames.begin(), m_faceNames.end(), typedFace) != m_faceNames.end()) ChooseFace(typedFace);
    if (typedSize != 0) ChooseSize(typedSize);
    // Once the printer setup has been used, the margins are measured again even if the record
    // itself is unchanged.
    if (!m_printerSetupUsed && !differs()) return kUnchanged;

    DprintSetting& s = m_settings.GetPrintSetting();
    // The copy must be taken before the first margin is written, since a refusal restores the
    // whole record from it.
    const DprintSetting old = s;
    s.MTOP = m_work.MTOP;
    s.MBOTTOM = m_work.MBOTTOM;
    s.MLEFT = m_work.MLEFT;
    s.MRIGHT = m_work.MRIGHT;
    s.HSP = m_work.HSP;
    s.FSP = m_work.FSP;
    const int fit = m_check();
    if (fit == 1 || fit == 2) {
        // Refused: the settings go back to what they were, so that Cancel leaves them untouched.
        s = old;
        CmsgApi::Shared().Display(0x202u, 40702);
        return fit == 1 ? kFocusLeft : kFocusTop;
    }
    // 0 fits; 3 means there is no printer to measure against, which must not lock the user out.
    s.TYPE = m_work.TYPE;
    s.HSTR = m_work.HSTR;
    s.FSTR = m_work.FSTR;
    s.SENTNUM = m_work.SENTNUM;
    s.BORDER = m_work.BORDER;
    s.font = m_work.font;
    return kClosed;
}

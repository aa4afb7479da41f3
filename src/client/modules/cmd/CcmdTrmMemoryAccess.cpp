/*
 * Forwards the memory commands' calls to the translation-memory manager, passing strings as C
 * strings and turning a negative path result into an empty string. Reading the pane's pair takes
 * more: each side is fetched through readWhole, which retries with growing buffers.
 */
#include "modules/cmd/CcmdTrmMemoryAccess.h"

#include <vector>

#include "modules/trm/CtrmAccessManage.h"

namespace {

// The first buffer is the size the library was always given; a text that does not fit is read
// again into a larger one, so that the pane's pair arrives whole.
constexpr int kFirstBuffer = 4096;
// Sizes grow by a factor of 4 from 4096, so the seventh and last try uses exactly 16777216 bytes.
constexpr int kLargestBuffer = 1 << 24;

template <class Read>
bool readWhole(Read read, std::string& out)
{
    for (int size = kFirstBuffer; size <= kLargestBuffer; size *= 4) {
        std::vector<char> buffer(static_cast<size_t>(size), '\0');
        const int rc = read(buffer.data(), size);
        // A negative code is a failure that a larger buffer would not cure; a positive one goes on
        // to the next size.
        if (rc < 0) return false;
        if (rc == 0) {
            // Forces a terminator, so that building the string cannot run past the buffer.
            buffer.back() = '\0';
            out = buffer.data();
            return true;
        }
    }
    return false;
}

}  // namespace

void CcmdTrmMemoryAccess::TMSetSentencePair(const std::string& source, const std::string& translation, int untranslated)
{
    m_manager.TMSetSentencePair(source.c_str(), translation.c_str(), untranslated);
}

bool CcmdTrmMemoryAccess::TMGetPanePair(std::string& source, std::string& translation)
{
    // When the source fails the translation is not read; when the translation fails, source has
    // already been replaced.
    return readWhole([this](char* b, int n) { return m_manager.TMGetSrcText(b, n); }, source) &&
           readWhole([this](char* b, int n) { return m_manager.TMGetTrnText(b, n); }, translation);
}

void CcmdTrmMemoryAccess::TMAddSentencePair() { m_manager.TMAddSentencePair(); }

int CcmdTrmMemoryAccess::TMAddSentencePairDirect(const std::string& source, const std::string& translation,
                                                 int untranslated)
{
    return m_manager.TMAddSentencePairDirect(source.c_str(), translation.c_str(), untranslated);
}

std::string CcmdTrmMemoryAccess::TMGetWritableUserDBPath()
{
    std::string path;
    return m_manager.TMGetWritableUserDBPath(path) < 0 ? std::string() : path;
}

int CcmdTrmMemoryAccess::TMCloseRegDB() { return m_manager.TMCloseRegDB(); }
int CcmdTrmMemoryAccess::TMReopenRegDB() { return m_manager.TMReopenRegDB(); }
void CcmdTrmMemoryAccess::TMSetDocName(const std::string& path) { m_manager.TMSetDocName(path.c_str()); }
bool CcmdTrmMemoryAccess::LockRegDB(const std::string& netPath) { return m_manager.LockRegDB(netPath); }
void CcmdTrmMemoryAccess::UnlockRegDB() { m_manager.UnlockRegDB(); }

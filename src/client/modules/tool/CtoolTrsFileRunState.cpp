/*
 * Tracks one window's progress through a list of files and chooses an output path for each. Fill
 * starts a list, GetCurrentFile and MakeOutputPath serve the current file, and Advance moves on
 * until it answers false. The frame's methods at the end report from the same record, answering
 * false or 0 when the frame has none.
 */
#include "modules/tool/CtoolTrsFileRunState.h"

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataWorkFile.h"

#include <filesystem>

namespace fs = std::filesystem;

void CtoolTrsFileRunState::Reset()
{
    m_arrFiles.clear();
    m_strOutputFolder.clear();
    m_strDocPath.clear();
    for (auto& filter : m_strFilters)
        filter.clear();
    m_nInputType = m_nTotal = m_nEncoding = m_nCurrent = 0;
    m_bActive = m_bStopped = m_bOpenFailed = m_bConfirmAnswered = 0;
    // -1 marks that no output type has been chosen yet, as 0 would look like an index.
    m_nOutputIndex = m_nEffectiveOutputIndex = -1;
    m_nNextId = m_nDirection == 0 ? 36153u : 36154u;
    m_written.clear();
}

// Leaves the effective output index as it was. It depends on the input's type and must be set
// before MakeOutputPath.
void CtoolTrsFileRunState::Fill(const DtoolTrsFileRunChoice& choice, int inputType, const std::string& docPath)
{
    m_arrFiles = choice.files;
    m_nEncoding = choice.encoding;
    m_nTotal = static_cast<int>(m_arrFiles.size());
    m_nInputType = inputType;
    m_nOutputIndex = choice.outputIndex;
    m_strOutputFolder = choice.outputFolder;
    m_strDocPath = docPath;
    // With confirmations off the question counts as answered from the start.
    m_bConfirmAnswered = choice.showConfirmations ? 0 : 1;
    for (int i = 0; i < 6; ++i)
        m_strFilters[i] = choice.filters[i];
    m_nCurrent = 0;
    m_bActive = 1;
    m_bStopped = m_bOpenFailed = 0;
    m_written.clear();
}

std::string CtoolTrsFileRunState::GetCurrentFile() const
{
    return m_nCurrent >= 0 && m_nCurrent < m_nTotal ? m_arrFiles[static_cast<size_t>(m_nCurrent)] : std::string();
}

// The counter moves even on the last file: with three files it ends at 3, where GetCurrentFile
// gives an empty string. The record stays active until Reset.
bool CtoolTrsFileRunState::Advance() { return ++m_nCurrent < m_nTotal; }

// Call it once for each file, because the path is recorded at once and a second call would give a
// numbered name.
std::string CtoolTrsFileRunState::MakeOutputPath()
{
    fs::path input = GetCurrentFile();
    if (!m_strOutputFolder.empty())
        input = fs::path(m_strOutputFolder) / input.filename();
    fs::path output = CdataAppParam::MakeOutputFileName(input.string(), m_nDirection, m_nEffectiveOutputIndex);
    // Two inputs from different folders can meet in one output folder: if a.txt is already
    // written, the next becomes a_1_.txt, then a_2_.txt. Paths are normalized first so that
    // different spellings of one path match. Numbered names must also be free on disk, unlike the
    // first name.
    if (m_written.count(output.lexically_normal().string())) {
        const fs::path first = output;
        for (int n = 1;; ++n) {
            output = first.parent_path() / (first.stem().string() + "_" + std::to_string(n) + "_" + first.extension().string());
            std::error_code ec;
            if (!m_written.count(output.lexically_normal().string()) && !fs::exists(output, ec))
                break;
        }
    }
    m_written.insert(output.lexically_normal().string());
    return output.string();
}

// The frame's answers about its list, from its record.
bool CcmdFrameLink::IsFileRunLeft() const
{
    const CtoolTrsFileRunState* state = GetFileRunState();
    return state && state->m_bActive;
}

int CcmdFrameLink::GetFileRunNumber() const
{
    // Counts from 1 for display, while the record counts from 0.
    const CtoolTrsFileRunState* state = GetFileRunState();
    return state ? state->m_nCurrent + 1 : 0;
}

int CcmdFrameLink::GetFileRunCount() const
{
    const CtoolTrsFileRunState* state = GetFileRunState();
    return state ? state->m_nTotal : 0;
}

unsigned CcmdFrameLink::GetFileRunNextId() const
{
    const CtoolTrsFileRunState* state = GetFileRunState();
    return state ? state->m_nNextId : 0;
}

// Sets a flag and nothing more; the list and the current position stay as they are.
void CcmdFrameLink::SetFileRunStop()
{
    if (CtoolTrsFileRunState* state = GetFileRunState())
        state->m_bStopped = 1;
}

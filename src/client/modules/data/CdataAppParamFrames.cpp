/*
 * Keeps one set of document parameters for each frame window and answers questions that span the
 * frames. Entries are registered and dropped under the window's address; the counts, the busy test
 * and the dictionary calls walk that same map. What a walk accepts differs by method: some need an
 * existing, visible window, others only a non-null pair, so read the condition before reusing one.
 */
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDocParam.h"
#include "modules/data/CdataFrameWindow.h"

// The entry is created if the window has none. A null param deletes what was held but leaves the
// key with a null value, which is why the walks test param. One param must not sit under two
// windows, since both entries would delete it.
void CdataAppParam::SetDocParam(CdataFrameWindow* window, CdataDocParam* param)
{
    std::unique_ptr<CdataDocParam>& entry = m_docParams[window];
    // The map owns what it holds: parameters replaced by others are deleted, never leaked; the same
    // parameters registered again stay.
    if (entry.get() != param)
        entry.reset(param);
}

void CdataAppParam::RemoveDocParam(CdataFrameWindow* window)
{
    m_docParams.erase(window);
}

CdataDocParam* CdataAppParam::GetDocParam(CdataFrameWindow* window) const
{
    // A null window stands for the last activated frame; if that one has no entry either, the
    // answer is null.
    auto it = m_docParams.find(window ? window : m_pLastActivatedFrame);
    return it != m_docParams.end() ? it->second.get() : nullptr;
}

CdataFrameWindow* CdataAppParam::GetFrameOfDocParam(const CdataDocParam* param) const
{
    if (!param)
        return nullptr;
    for (const auto& [window, owned] : m_docParams)
        if (owned.get() == param)
            return window;
    return nullptr;
}

int CdataAppParam::GetFrameCount(int direction) const
{
    // Any negative direction counts both kinds, while the dictionary methods take only -1 as both.
    int count = 0;
    for (const auto& [window, param] : m_docParams)
        if (window && param && window->HasWindow() && window->IsWindowVisible()
            && (direction < 0 || param->GetKind() == direction))
            ++count;
    return count;
}

int CdataAppParam::GetChildFrameCount(int direction) const
{
    int count = 0;
    for (const auto& [window, param] : m_docParams)
        if (window && param && window->GetFrameKind() == CdataFrameWindow::Kind::ChildFrame && window->HasWindow()
            && window->IsWindowVisible() && (direction < 0 || param->GetKind() == direction))
            ++count;
    return count;
}

std::vector<CdataFrameWindow*> CdataAppParam::GetChildFrames() const
{
    std::vector<CdataFrameWindow*> frames;
    for (const auto& [window, param] : m_docParams)
        if (window && window->GetFrameKind() == CdataFrameWindow::Kind::ChildFrame)
            frames.push_back(window);
    return frames;
}

bool CdataAppParam::IsAnyFrameBusy() const
{
    // Every entry is asked: a window that no longer exists is passed over, not taken as the end.
    for (const auto& [window, param] : m_docParams) {
        if (!window || !param || !window->HasWindow())
            continue;
        // Frames of kind Other are never asked, so they cannot make the answer true.
        if (window->GetFrameKind() != CdataFrameWindow::Kind::Other && window->IsTranslating())
            return true;
    }
    return false;
}

void CdataAppParam::CloseUserDicts(int direction)
{
    for (const auto& [window, param] : m_docParams)
        if (window && param && (direction == -1 || param->GetKind() == direction))
            param->CloseUserDicts();
}

void CdataAppParam::SetDictToAllEngines(int direction, int value)
{
    for (const auto& [window, param] : m_docParams) {
        if (!window || !param || (direction != -1 && param->GetKind() != direction))
            continue;
        if (window->GetFrameKind() == CdataFrameWindow::Kind::Other)
            continue;
        // The engine is the one for the parameters' own kind; a window that gives none is skipped.
        if (CengineAccessBase* engine = window->GetEngineAccess(param->GetKind()))
            param->SetDictToEngine(engine, 1, 0, value);
    }
}

void CdataAppParam::ReloadAllDicts()
{
    // The order matters: user dictionaries are closed in all the frames before the first one
    // reloads, and the engines get their dictionaries only after the last reload.
    CloseUserDicts(-1);
    for (const auto& [window, param] : m_docParams)
        if (window && param)
            param->ReloadDicts();
    SetDictToAllEngines(-1, -1);
}

void CdataAppParam::OnFrameActivated(CdataFrameWindow*)
{
}

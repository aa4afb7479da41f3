#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "notifex/CmsgApi.h"

// A display that shows nothing: it keeps every request in order and answers questions from a queue
// of prepared answers (Yes when the queue is empty). Messages that ask nothing answer OK.
class CmsgRecordingDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest& request) override;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<CmsgRequest>& Shown() const { return m_shown; }
    // The ids of the messages shown, in order (0 for literal texts).
    std::vector<unsigned> ShownIds() const;
    void Clear() { m_shown.clear(); }

private:
    std::vector<CmsgRequest> m_shown;
    std::deque<int> m_answers;
};

// Installs a recording display for the life of the object and restores the display that was
// installed before.
class CmsgScopedRecorder {
public:
    CmsgScopedRecorder();
    ~CmsgScopedRecorder();
    CmsgScopedRecorder(const CmsgScopedRecorder&) = delete;
    CmsgScopedRecorder& operator=(const CmsgScopedRecorder&) = delete;

    CmsgRecordingDisplay& operator*() const { return *m_recorder; }
    CmsgRecordingDisplay* operator->() const { return m_recorder.get(); }

private:
    std::shared_ptr<CmsgRecordingDisplay> m_recorder;
    std::shared_ptr<CmsgDisplay> m_previous;
};

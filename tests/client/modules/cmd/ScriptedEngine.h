#pragma once

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/cmd/CcmdLinks.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An engine access that answers from a script: per original text a queue of replies (by default
// "EN(" + text + ")"). An answer is posted to the window as the real access does; a reply marked
// silent never comes, one marked refused fails the translate request itself. Every request is
// journalled ("3", "9 <text> p<phrases>", "10", "13", "4").
class ScriptedEngine : public CengineAccessBase {
public:
    struct Reply {
        int code = 0;
        std::string text;
        bool silent = false;
        // The translate request itself is refused with the code.
        bool refused = false;
    };

    explicit ScriptedEngine(const void* window, int engineType = 1) : m_window(window), m_type(engineType) {}

    int GetEngineType() const override { return m_type; }

    int Request(int type, CengineAccessParam* param) override
    {
        switch (type) {
        case EengineRequest::kLock:
            journal.push_back("3");
            return answer(lockCode);
        case EengineRequest::kUnLock:
            journal.push_back("4");
            return answer(0);
        case EengineRequest::kBreakTranslate:
            journal.push_back("13");
            m_pending.reset();
            return answer(0);
        case EengineRequest::kTranslate: {
            const std::string& text = param->GetTranslateOriginalText();
            const auto& phrases = param->GetTranslatePhraseOrg();
            journal.push_back("9 " + text + " p" + std::to_string(phrases.empty() ? 0 : phrases[0]));
            patterns.push_back(param->GetTranslatePattern());
            Reply reply{0, "EN(" + text + ")", false};
            if (auto it = script.find(text); it != script.end() && !it->second.empty()) {
                reply = it->second.front();
                it->second.pop_front();
            }
            if (sendCode < 0)
                return answer(sendCode);
            if (reply.refused)
                return answer(reply.code);
            m_pending = reply;
            if (!reply.silent)
                CcmdAppLink::Get()->PostCommand(m_window, param->GetTranslateCmdID());
            return answer(0);
        }
        case EengineRequest::kTranslateResult: {
            journal.push_back("10");
            if (!m_pending || m_pending->silent) {
                m_pending.reset();
                return answer(EengineResult::kNoAnswer);
            }
            const Reply reply = *m_pending;
            m_pending.reset();
            if (reply.code >= 0)
                param->SetTranslateResult(reply.text, {}, {});
            return answer(reply.code);
        }
        default:
            journal.push_back(std::to_string(type));
            return answer(EengineResult::kNotOffered);
        }
    }

    std::map<std::string, std::deque<Reply>> script;
    std::vector<std::string> journal;
    std::vector<uint16_t> patterns;
    int lockCode = 0;
    int sendCode = 0;

private:
    int answer(int code)
    {
        SetResultCode(code);
        return code >= 0 ? 1 : 0;
    }

    const void* m_window;
    int m_type;
    std::optional<Reply> m_pending;
};

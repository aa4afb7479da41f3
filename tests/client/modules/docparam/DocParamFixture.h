#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "FakeInstallation.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/docparam/CdataDocParamEJ.h"
#include "modules/docparam/CdataDocParamJE.h"

// A fake installation with an initialised settings object, empty shared dictionary lists and no
// hooks; the parameters of a test see only what the test writes.
class DocParamFixture : public FakeInstallation {
protected:
    void SetUp() override
    {
        FakeInstallation::SetUp();
        CdataDocParam::SetAppParam(nullptr);
        CdataDocParamHooks::Get() = CdataDocParamHooks();
        resetShared();
    }
    void TearDown() override
    {
        CdataDocParamHooks::Get() = CdataDocParamHooks();
        CdataDocParam::SetAppParam(nullptr);
        resetShared();
        FakeInstallation::TearDown();
    }
    // Builds the settings object; write DefaultSettings.ini before.
    CdataAppParam& app()
    {
        if (!m_app) {
            m_app = std::make_unique<CdataAppParam>(programFolder());
            EXPECT_TRUE(m_app->Init()) << m_app->GetInitErrorText();
        }
        return *m_app;
    }
    static void resetShared()
    {
        CdataDocParamEJ ej(nullptr, nullptr);
        ej.GetSharedDictList()->Clear();
        CdataDocParamJE je(nullptr, nullptr);
        je.GetSharedDictList()->Clear();
    }
    static std::string hex(const std::vector<uint8_t>& bytes)
    {
        static const char* digits = "0123456789ABCDEF";
        std::string text;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i)
                text += i % 4 == 0 ? " " : "";
            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 15];
        }
        return text;
    }
    static std::vector<uint8_t> ints(std::initializer_list<int32_t> values)
    {
        std::vector<uint8_t> out;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return out;
    }
    // An empty file, made with its folders.
    static void touch(const std::filesystem::path& file) { writeFile(file, ""); }

    std::unique_ptr<CdataAppParam> m_app;
};

// An engine access that answers from a script: each request takes the next scripted code (0 or
// above accepted, below 0 refused with that code; accepted when the script is empty) and records
// what it was sent. Dictionary queries answer from a table of kinds and names by path.
class ScriptedEngine : public CengineAccessBase {
public:
    struct Sent {
        int request;
        CengineAccessParam param;
    };

    int Request(int requestType, CengineAccessParam* param) override
    {
        m_sent.push_back({requestType, *param});
        int code = 0;
        if (requestType == EengineRequest::kSetDictionaries && !m_listScript.empty()) {
            code = m_listScript.front();
            m_listScript.pop_front();
        }
        if (requestType == EengineRequest::kGetDictInfo || requestType == EengineRequest::kGetDictName) {
            auto it = m_dicts.find(param->GetDictionaryData().GetPathName());
            if (it == m_dicts.end()) {
                code = -4011;
            } else {
                if (requestType == EengineRequest::kGetDictInfo)
                    param->GetDictionaryData().SetKind(it->second.first);
                param->GetDictionaryData().SetDictName(it->second.second);
            }
        }
        if (requestType == EengineRequest::kSetDictName && m_refuseNaming)
            code = -4018;
        SetResultCode(code);
        return code >= 0 ? 1 : 0;
    }
    // The lists sent with request 20, as kind:path entries.
    std::vector<std::string> SentLists() const
    {
        std::vector<std::string> lists;
        for (const Sent& s : m_sent) {
            if (s.request != EengineRequest::kSetDictionaries)
                continue;
            std::string text;
            for (const CengineAccessDataDict& d : s.param.GetDictList())
                text += (text.empty() ? "" : " ") + std::to_string(d.GetKind()) + ":" + d.GetPathName();
            lists.push_back(text);
        }
        return lists;
    }

    std::deque<int> m_listScript;
    std::map<std::string, std::pair<int, std::string>> m_dicts;
    bool m_refuseNaming = false;
    std::vector<Sent> m_sent;
};

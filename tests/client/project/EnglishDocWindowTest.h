#pragma once

// A running program that opens plain-text files as English-to-Japanese documents: the fixture of
// the tests of dialogs over a document window.
#include "RunningAppTest.h"

#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroView.h"

#include <fstream>
#include <string>
#include <utility>

class EnglishDocWindowTest : public RunningAppTest {
protected:
    // The documents are written to `fileName` in the test's home.
    explicit EnglishDocWindowTest(std::string fileName) : m_fileName(std::move(fileName))
    {
        m_preOpenAnswer = [](CfilePreOpenTypeModel& model) {
            model.OnEJ();
            return model.OnOK();
        };
    }
    // An English document window over the given text; its view's current edit control.
    CeditNEditBase* Open(const std::string& text)
    {
        const auto file = m_home.Root() / m_fileName;
        std::ofstream(file, std::ios::binary) << text;
        m_doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(file.string()));
        if (!m_doc)
            return nullptr;
        Pump();
        m_view = ViewOf(m_doc);
        m_pane = m_view ? dynamic_cast<CtaMiroEditPane*>(m_view->GetEdit()) : nullptr;
        return m_pane ? m_pane->GetMiroEdit() : nullptr;
    }

    CtaMiroDoc* m_doc = nullptr;
    CtaMiroView* m_view = nullptr;
    CtaMiroEditPane* m_pane = nullptr;

private:
    std::string m_fileName;
};

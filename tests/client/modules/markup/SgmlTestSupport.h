#pragma once

#include "modules/markup/CNameStr.h"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSpPool.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <string>
#include <vector>

// The parser's names and arena are process-wide: a test that looks at them starts from an empty
// name table and empty chains (no document may be alive).
inline void SgmlResetProcessState()
{
    SgmlClearNames();
    for (int chain = 0; chain < CSpPool::kChains; ++chain) CSpPool::FreeChain(chain);
}

// Parses markup written to files of a test folder and shows the result as text.
class SgmlRun
{
public:
    SgmlRun() : m_folder("sgml") {}

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const auto path = m_folder.Path() / name;
        WriteWholeFile(path, bytes);
        return path.string();
    }
    const TestFolder& Folder() const { return m_folder; }

    // Parses the document (empty: none) with the DTD files, logging to a file; answers Parse's
    // result. The log is then in Log().
    int Parse(const std::string& document, const std::vector<std::string>& dtds = {},
              const CSgmlDocument::ReportFn& report = {})
    {
        std::vector<std::string> paths;
        const char* array[CSgmlDocument::kPathCount] = {};
        if (!document.empty()) m_documentPath = Write("doc.sgm", document);
        array[0] = document.empty() ? nullptr : m_documentPath.c_str();
        for (size_t i = 0; i < dtds.size(); ++i) paths.push_back(Write("dtd" + std::to_string(i) + ".dtd", dtds[i]));
        for (size_t i = 0; i < paths.size() && i < 16; ++i) array[1 + i] = paths[i].c_str();
        m_logPath = (m_folder.Path() / "errors.txt").string();
        array[CSgmlDocument::kErrorLogPath] = m_logPath.c_str();
        const int result = doc.Parse(array, report);
        return result;
    }
    std::string Log() const { return ReadWholeFile(m_logPath); }
    const std::string& DocumentPath() const { return m_documentPath; }

    // The tree: an element as "(name child ...)" ("name^" for an implied start tag, "-" for data
    // outside any element), a leaf as its text in quotes.
    std::string Tree() const
    {
        std::string out;
        const std::string text = ReadWholeFile(m_documentPath);
        Dump(doc.GetFirstTopNode(), text, out);
        return out;
    }
    // The tokens as "kind:text" separated by blanks.
    std::string Tokens() const
    {
        std::string out;
        const std::string text = ReadWholeFile(m_documentPath);
        for (int32_t i = 0; i < doc.GetTokens().GetCount(); ++i) {
            const CSgmlPos* pos = doc.GetTokens()[i];
            if (!out.empty()) out += ' ';
            out += std::to_string(pos->nKind) + ":" + text.substr(static_cast<size_t>(pos->nOffset), static_cast<size_t>(pos->nLength));
        }
        return out;
    }

    CSgmlDocument doc;

private:
    void Dump(int32_t first, const std::string& text, std::string& out) const
    {
        for (int32_t n = first; n >= 0; n = doc.GetNodes()[static_cast<size_t>(n)].nNext) {
            const CSgmlDocument::Node& node = doc.GetNodes()[static_cast<size_t>(n)];
            if (node.nKind == 0) {
                out += "\"" + text.substr(static_cast<size_t>(node.pOpen->nOffset), static_cast<size_t>(node.pOpen->nLength)) + "\"";
                continue;
            }
            const auto* tag = static_cast<const CSgmlTag*>(node.pOpen);
            out += "(";
            out += tag == nullptr ? "-" : std::string(tag->pName != nullptr ? tag->pName : "?") + (tag->nLength == 0 ? "^" : "");
            std::string children;
            Dump(node.nFirstChild, text, children);
            if (!children.empty()) out += " " + children;
            out += node.pClose != nullptr ? ")" : "]";
        }
    }

    TestFolder m_folder;
    std::string m_documentPath;
    std::string m_logPath;
};

inline std::string SgmlListText(const SGML_GROUP* list);

inline std::string SgmlTokenText(const SGML_GROUP* t)
{
    std::string out;
    switch (t->nType) {
    case SGML_GROUP::kGroup: out = SgmlListText(t->List()); break;
    case SGML_GROUP::kPeRef: out = std::string("%") + t->Text(); break;
    case SGML_GROUP::kDataTagGroup: out = "[dt]"; break;
    case SGML_GROUP::kTemplate: out = std::string("'") + t->Text() + "'"; break;
    default: out = t->Text() != nullptr ? t->Text() : "?"; break;
    }
    if (t->chOccurrence != 0) out += t->chOccurrence;
    return out;
}

inline std::string SgmlListText(const SGML_GROUP* list)
{
    std::string out = "(";
    for (const SGML_GROUP* t = list; t != nullptr; t = t->pNext) {
        out += SgmlTokenText(t);
        if (t->pNext != nullptr) out += t->chConnector;
    }
    return out + ")";
}

// An element's declaration as text: its omission characters and its content ("EMPTY", or the
// model as a group list: "((a,b)*)" for a repeated sequence), with exceptions "-(x)" and "+(y)";
// "none" for an element not declared.
inline std::string SgmlModelText(const CSgmlElement* element)
{
    if (element == nullptr) return "none";
    std::string out;
    if (element->chStartOmit != 0) out = {element->chStartOmit, element->chEndOmit, ' '};
    if (element->nContentKind == 0) return out + static_cast<const char*>(element->pContent);
    const SGML_GROUP* model = element->Model();
    if (model == nullptr) return out + "?";
    const bool any = model->nType == SGML_GROUP::kReserved && std::string(model->Text()) == "ANY";
    if (any || model->nType == SGML_GROUP::kPeRef) out += SgmlTokenText(model);
    else out += SgmlListText(model);
    if (model->pExceptions != nullptr) {
        if (model->pExceptions->pFirst) out += " -" + SgmlListText(static_cast<const SGML_GROUP*>(model->pExceptions->pFirst));
        if (model->pExceptions->pSecond) out += " +" + SgmlListText(static_cast<const SGML_GROUP*>(model->pExceptions->pSecond));
    }
    return out;
}

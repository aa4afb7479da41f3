#include "project/CtaMiroPrintSource.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CtaMiroEdit.h"

#include <wx/docview.h>

#include <algorithm>

CtaMiroPrintSource::CtaMiroPrintSource(CdataNBase& pair, CtaMiroEdit& edit, wxDocument* doc, bool englishOriginal)
    : m_pair(pair), m_edit(edit), m_doc(doc), m_englishOriginal(englishOriginal)
{
}

int32_t CtaMiroPrintSource::GetSentCount()
{
    return m_pair.GetSentCount();
}

std::string CtaMiroPrintSource::GetSentText(int32_t sentence, int side)
{
    // The sentence alone, as the editor shows it: the lines after it (the markup of a tagged
    // original, the line feeds of a text) belong to no pair.
    return m_pair.GetDispText(sentence, static_cast<uint16_t>(side), kNNumberSent, 0);
}

std::string CtaMiroPrintSource::GetParagraphText(int side, int32_t& sentence, int32_t last)
{
    std::string text;
    int32_t next = sentence;
    m_edit.GetParagraphText(static_cast<int16_t>(side), next, last, text);
    // The editor stops after the last sentence it took; one that took nothing stays put.
    sentence = std::max(sentence, next - 1);
    return text;
}

std::string CtaMiroPrintSource::GetTitle()
{
    return m_doc ? m_doc->GetUserReadableName().utf8_string() : std::string();
}

std::string CtaMiroPrintSource::GetPathName()
{
    return m_doc ? m_doc->GetFilename().utf8_string() : std::string();
}

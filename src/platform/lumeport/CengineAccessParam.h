#pragma once

#include <string>

// The parameter block of one engine-access request. Only the unknown-word search (request 31) is
// prepared here: the text to search, the byte offset to start from and the text's byte length go
// in; the found word's byte position and length and the engine's dictionary text come back.
class CengineAccessParam {
public:
    void SetFindUnknownWord(const std::string& text, int offset, int length)
    {
        m_strText = text;
        m_nOffset = offset;
        m_nLength = length;
    }
    const std::string& GetFindUnknownWordText() const { return m_strText; }
    int GetFindUnknownWordOffset() const { return m_nOffset; }
    int GetFindUnknownWordTextLength() const { return m_nLength; }

    // Set by the engine side of the request.
    void SetFindUnknownWordResult(int startPos, int length, std::string dictionaryText)
    {
        m_nFoundPos = startPos;
        m_nFoundLength = length;
        m_strDictionaryText = std::move(dictionaryText);
    }
    int GetFindUnknownWordStartPos() const { return m_nFoundPos; }
    int GetFindUnknownWordLength() const { return m_nFoundLength; }
    const std::string& GetDictionaryText() const { return m_strDictionaryText; }

private:
    std::string m_strText;
    int m_nOffset = 0;
    int m_nLength = 0;
    int m_nFoundPos = -1;
    int m_nFoundLength = 0;
    std::string m_strDictionaryText;
};

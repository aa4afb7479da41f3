#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the page search needs of a web page: its text, its text selection and selecting a part of it.
// Positions count UTF-16 units of the page text, as the page's own scripts count them.
class IwebFindDom {
public:
    virtual ~IwebFindDom() = default;
    // False while the page has no body (nothing loaded yet).
    virtual bool HasBody() = 0;
    virtual std::u16string GetText() = 0;
    // The selection when it is text; nothing otherwise.
    virtual bool GetTextSelection(int& start, int& end) = 0;
    // Selects the text and scrolls it into view; false when the page refused.
    virtual bool Select(int start, int end) = 0;
    virtual void ClearSelection() = 0;
};

// The search of a web-search window for the find strings: of all strings the match nearest to the
// selection in the direction of the search; after the page's end (or start) once round from the
// other end. Keeps where the next search starts when a match could not be selected. GUI thread only.
class CtaMiroWebFind {
public:
    static constexpr uint16_t kForward = 0x02;
    static constexpr uint16_t kMatchCase = 0x04;
    static constexpr uint16_t kWholeWord = 0x20;
    static constexpr const char* kFound = "見つかりました。";
    static constexpr const char* kNotFound = "見つかりませんでした。";

    // show: the status message of the search.
    explicit CtaMiroWebFind(std::function<void(const std::string&)> show) : m_show(std::move(show)) {}

    // Finds the next match of any of the strings (UTF-8) by the mode bits; true when one was found
    // (and selected). No strings: false without a message.
    bool FindText(IwebFindDom& dom, const std::vector<std::string>& strings, uint16_t mode);

    struct Match {
        int start = 0;
        int end = 0;
    };

private:
    bool findOne(IwebFindDom& dom, const std::u16string& text, const std::u16string& what, bool forward,
                 bool matchCase, bool wholeWord, std::optional<Match>& found);

    std::function<void(const std::string&)> m_show;
    std::optional<Match> m_start;
};

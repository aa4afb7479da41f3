/*
 * Splits a character stream into the fields of one record with a state machine fed one character
 * at a time. Finished fields go into m_fields, and the record ends at a line feed, at the end of
 * input or at an error. The caller passes GetPosition to the next Read to go on; m_fields and the
 * two flags decide whether that call starts afresh or resumes a quoted field.
 */
#include "modules/data/CdataCsvRecord.h"

namespace {

enum State { kBeforeField = 0, kUnquoted = 1, kQuoted = 2, kQuoteInQuoted = 3, kAfterQuoted = 4 };

// Counting the carriage return as a blank lets CR LF line ends work like plain LF outside quotes.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

bool CdataCsvRecord::Read(Iterator position, Iterator end)
{
    State state = kBeforeField;
    std::string current;
    std::string pendingBlanks;
    // Fields left with neither flag set mean the last call ran out inside quotes: its partial text
    // is taken back and extended. Calling ClearFields first forces a fresh record instead.
    if (m_bComplete || m_bError || m_fields.empty()) {
        m_fields.clear();
    } else {
        current = std::move(m_fields.back());
        m_fields.pop_back();
        state = kQuoted;
    }
    m_bComplete = false;
    m_bError = false;
    m_nCount = 0;
    m_end = end;

    auto endField = [&] {
        m_fields.push_back(std::move(current));
        current.clear();
        pendingBlanks.clear();
    };

    while (!m_bComplete && !m_bError && position != end) {
        const char c = *position;
        ++position;
        ++m_nCount;
        bool again = true;
        while (again) {
            again = false;
            switch (state) {
            case kBeforeField:
                if (IsBlank(c)) {
                } else if (c == '\n') {
                    // A line feed after a comma closes one more, empty field, so "a," gives two
                    // fields; with no fields yet the line is blank and skipped.
                    if (!m_fields.empty() || !current.empty()) {
                        endField();
                        m_bComplete = true;
                    }
                } else if (c == '"') {
                    state = kQuoted;
                } else if (c == ',') {
                    endField();
                } else {
                    current += c;
                    state = kUnquoted;
                }
                break;
            case kUnquoted:
                if (IsBlank(c)) {
                    // Held back until another character proves them to be inside the field: "a b
                    // ," gives "a b", because endField drops the trailing one.
                    pendingBlanks += c;
                } else if (c == '\n') {
                    endField();
                    m_bComplete = true;
                } else if (c == '"') {
                    m_bError = true;
                } else if (c == ',') {
                    endField();
                    state = kBeforeField;
                } else {
                    current += pendingBlanks;
                    pendingBlanks.clear();
                    current += c;
                }
                break;
            case kQuoted:
                if (c == '"')
                    state = kQuoteInQuoted;
                else
                    current += c;
                break;
            case kQuoteInQuoted:
                if (c == '"') {
                    current += '"';
                    state = kQuoted;
                } else {
                    // The quote before this character was the closing one. The field ends and the
                    // same character is examined again as kAfterQuoted, so a comma or line feed
                    // here is not lost.
                    endField();
                    state = kAfterQuoted;
                    again = true;
                }
                break;
            case kAfterQuoted:
                if (IsBlank(c)) {
                } else if (c == '\n') {
                    m_bComplete = true;
                } else if (c == ',') {
                    state = kBeforeField;
                } else {
                    m_bError = true;
                }
                break;
            }
        }
    }

    if (!m_bError && !m_bComplete && position == end) {
        switch (state) {
        case kBeforeField:
            // Empty input or blank lines alone leave the record incomplete without fields, yet
            // Read returns true, so callers must check IsComplete.
            if (!m_fields.empty() || !current.empty()) {
                endField();
                m_bComplete = true;
            }
            break;
        case kUnquoted:
        case kQuoteInQuoted:
            endField();
            m_bComplete = true;
            break;
        case kQuoted:
            endField();
            break;
        case kAfterQuoted:
            m_bComplete = true;
            break;
        }
    }
    m_position = position;
    return !m_bError;
}

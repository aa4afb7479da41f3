/*
 * Writes requests as labelled text, such as "error 12: Disk full", and answers them without
 * reading any input.
 */
#include "notifex/CmsgStderrDisplay.h"

#include <string>

namespace {

const char* label(const CmsgRequest& request)
{
    if (request.isQuestion())
        return "question";
    if ((request.type & CmsgType::kVariantMask) == CmsgType::kError)
        return "error";
    return "message";
}

int safeAnswer(const CmsgRequest& request)
{
    if (!request.isQuestion())
        return CmsgResult::kOk;
    return (request.type & CmsgType::kVariantMask) == CmsgType::kOkCancel ? CmsgResult::kCancel : CmsgResult::kNo;
}

}  // namespace

int CmsgStderrDisplay::Show(const CmsgRequest& request)
{
    // An unwritten request still gets the same answer as a written one.
    if (request.kind() == CmsgType::kStatus || request.text.empty())
        return safeAnswer(request);
    std::string line = std::string(label(request));
    if (request.id != 0)
        line += " " + std::to_string(request.id);
    line += ": " + request.text + "\n";
    std::fputs(line.c_str(), m_out);
    // The constructor takes any stream, and a buffered one could otherwise hold the message back.
    std::fflush(m_out);
    return safeAnswer(request);
}

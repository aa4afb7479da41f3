#pragma once

#include <cstdint>

// The codes generation reads off the analysis's phrases: the case a phrase's particle gives it, the
// codes of the function words after its head, and the origin mark of the nodes that join coordinated
// nouns. The analysis writes them; they are named here once so that the clause and noun-phrase code
// compare the same values.
namespace PhraseCodes {

// A phrase's caseCode: a topic, and the subject, object and に cases of its particle.
inline constexpr std::int32_t kTopicCase = 0x100;
inline constexpr std::int32_t kSubjectGa = 0x101;
inline constexpr std::int32_t kObjectWo = 0x102;
inline constexpr std::int32_t kCaseNi = 0x103;
// Function-word item codes: every code from here on is a function word's; は that binds a topic,
// and the polite ます.
inline constexpr std::int32_t kFirstFunctionCode = 0x100;
inline constexpr std::int32_t kTopicWa = 0x201;
inline constexpr std::int32_t kMasu = 0xC001;
// The origin of the English nodes that join coordinated nouns (や, か, 及び).
inline constexpr std::int32_t kCoordinationOrigin = 248;

}  // namespace PhraseCodes

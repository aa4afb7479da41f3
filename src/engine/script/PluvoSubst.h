#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/OrlindeExport.h"
#include "script/PluvoCmd.h"

namespace Kelmora {

// One "s" command of the script language applied to strings. Not reentrant (see pluvo.h);
// copying is refused because the object owns its compiled command.
class ORLINDE_API PluvoSubst {
public:
    PluvoSubst();
    explicit PluvoSubst(const char* command);
    explicit PluvoSubst(const std::string& command);
    ~PluvoSubst();
    PluvoSubst(const PluvoSubst&) = delete;
    PluvoSubst& operator=(const PluvoSubst&) = delete;

    // Compiles one command, replacing the one held; true only for a valid "s" command (an address
    // before it is accepted and ignored). Syntax errors leave their text in pluvoerrmsg().
    bool Compile(const char* command);
    bool Compile(const std::string& command);

    // Applies the command to a copy of in and assigns the result to out (in unchanged when nothing
    // matched or no command is held). True when at least one replacement was made.
    bool Exec(const std::string& in, std::string& out);

    // Replacements made by the last Exec.
    uint32_t GetSubstCount() const;
    // After a single "s" that replaced: the length of the text that took the match's place; else 0.
    uint32_t GetReplacedLength() const;
    // Group i (0-9) of the pattern's last search: its start counted from that search's start, and
    // its length. Without a compiled command, for i outside 0-9 or an unset group the position is
    // 0xFFFFFFFF and the length 0.
    uint32_t GetMatchPosition(int i) const;
    uint32_t GetMatchLength(int i) const;
    // True when the last Exec stopped because the matcher gave up on the text (jregerrmsg() says
    // why) or the result would have passed kPluvoMaxSpace: its result is then not "nothing
    // matched" but "not known".
    bool GaveUp() const;
    // True when it stopped because its result would have passed kPluvoMaxSpace (GaveUp is then true too).
    bool TooLong() const;

private:
    const jregprog* Pattern() const;

    std::unique_ptr<PluvoCmd> m_cmd;
    uint32_t m_count;
    uint32_t m_replaced;
    bool m_gaveUp;
    bool m_tooLong = false;
};

}  // namespace Kelmora

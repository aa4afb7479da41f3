#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A text edited by substitutions that remembers, byte by byte, where each part came from: the
// analyzer rewrites its working text and still reports word positions in the caller's bytes.
//
// A working byte that a replacement produced points back to the source byte at the end of the
// replaced stretch; a source byte that a replacement removed points forward to the last byte of its
// replacement. Both maps have one entry per byte plus one for the end. Not thread-safe.
class MappedText {
public:
    MappedText() = default;
    explicit MappedText(const std::string& s) { Reset(s); }

    // Empties both texts and both maps.
    void Clear();
    // Source and working text become s, both maps the identity 0..length of s.
    void Reset(const std::string& s);
    // Replaces count bytes of the working text at byte offset pos (count is cut at the end) by
    // replacement and updates both maps. Answers the working text. A position past the end of the
    // working text, or a failure on the way, changes nothing: text and maps change together or not
    // at all.
    const std::string& Replace(std::size_t pos, std::size_t count, const std::string& replacement);

    // Whether no replacement was made since the last Reset: the working text is the source, and
    // both maps are the identity.
    bool Unreplaced() const { return m_identity; }
    const std::string& Source() const { return m_source; }
    const std::string& Working() const { return m_identity ? m_source : m_working; }
    // Where source byte i now lies in the working text; std::out_of_range past the map's end.
    std::int32_t SourceToWorking(std::size_t i) const
    {
        return m_identity ? IdentityEntry(i) : m_sourceToWorking.at(i);
    }
    // Which source byte working byte i came from; std::out_of_range past the map's end.
    std::int32_t WorkingToSource(std::size_t i) const
    {
        return m_identity ? IdentityEntry(i) : m_workingToSource.at(i);
    }
    std::size_t SourceMapSize() const { return m_identity ? m_source.size() + 1 : m_sourceToWorking.size(); }
    std::size_t WorkingMapSize() const { return m_identity ? m_source.size() + 1 : m_workingToSource.size(); }

private:
    std::int32_t IdentityEntry(std::size_t i) const;
    // Makes the working text and both maps what Reset(m_source) describes, for a first replacement.
    void Materialize();

    std::string m_source;
    std::vector<std::int32_t> m_sourceToWorking;
    std::string m_working;
    std::vector<std::int32_t> m_workingToSource;
    // Whether the working text is the source and both maps the identity. Most texts are never
    // replaced in: they are neither copied nor mapped, and the working text and maps are made (in
    // the room they kept from earlier texts) by the first replacement.
    bool m_identity = false;
};

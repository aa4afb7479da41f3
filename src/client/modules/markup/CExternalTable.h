#pragma once

#include "modules/markup/SgmlEntityFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

// A sorted table read from a text file, one item a line. Lines beginning with "#" and empty lines
// are skipped; every other line goes to ParseLine; lines longer than 255 bytes arrive in 255-byte
// pieces, each taken as a line; a CR LF line end arrives as LF. Instances give the parsing, the
// move into the array, the order and the look-up. Not thread-safe.
template <class T>
class CExternalTable
{
public:
    CExternalTable() = default;
    CExternalTable(const CExternalTable&) = delete;
    CExternalTable& operator=(const CExternalTable&) = delete;
    virtual ~CExternalTable() { delete[] m_pItems; }

    // 0 and an item in item when the line gives one, -1 when it does not.
    virtual int ParseLine(T& item, const char* line) = 0;
    // Moves source into destination, leaving source empty.
    virtual void MoveItem(T& destination, T& source) = 0;

    // Empties the table and loads the file, a regular file read through the process's cache of files
    // that stay unchanged between imports. Answers the number of items (0 when the path is null, the
    // file cannot be read or it holds no item).
    virtual int32_t Load(const char* path)
    {
        Empty();
        std::string text;
        if (path == nullptr || !SgmlReadFixedFile(path, text)) return 0;
        char line[256];
        for (size_t at = 0; at < text.size();) {
            // A line as fgets reads it: up to and with its LF, at most 255 bytes.
            size_t n = std::min(sizeof line - 1, text.size() - at);
            if (const void* lf = std::memchr(text.data() + at, '\n', n))
                n = static_cast<size_t>(static_cast<const char*>(lf) - (text.data() + at)) + 1;
            std::memcpy(line, text.data() + at, n);
            line[n] = '\0';
            at += n;
            n = std::strlen(line);
            if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
                line[n - 2] = '\n';
                line[n - 1] = '\0';
                --n;
            }
            if (n == 0 || line[0] == '#' || line[0] == '\n') continue;
            T item{};
            if (ParseLine(item, line) != 0) continue;
            Append(item);
        }
        if (m_nCount > 0) Sort();
        return m_nCount;
    }
    virtual void Sort() = 0;
    virtual bool Find(T& key) = 0;

    int32_t GetCount() const { return m_nCount; }
    const T& GetItem(int32_t index) const { return m_pItems[index]; }

protected:
    T* m_pItems = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nCapacity = 0;

private:
    void Empty()
    {
        delete[] m_pItems;
        m_pItems = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }
    void Append(T& item)
    {
        if (m_nCount == m_nCapacity) {
            const int32_t capacity = m_nCapacity < 8 ? 8 : m_nCapacity + m_nCapacity / 2;
            T* items = new T[static_cast<size_t>(capacity)];
            for (int32_t i = 0; i < m_nCount; ++i) MoveItem(items[i], m_pItems[i]);
            delete[] m_pItems;
            m_pItems = items;
            m_nCapacity = capacity;
        }
        MoveItem(m_pItems[m_nCount++], item);
    }
};

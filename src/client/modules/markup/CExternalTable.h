#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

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
    virtual ~CExternalTable()
    {
        CloseFile();
        delete[] m_pItems;
    }

    // 0 and an item in item when the line gives one, -1 when it does not.
    virtual int ParseLine(T& item, const char* line) = 0;
    // Moves source into destination, leaving source empty.
    virtual void MoveItem(T& destination, T& source) = 0;

    // Empties the table and loads the file. Answers the number of items (0 when the path is null,
    // the file cannot be opened or it holds no item).
    virtual int32_t Load(const char* path)
    {
        Empty();
        if (path == nullptr) return 0;
        m_pFile = std::fopen(path, "rb");
        if (m_pFile == nullptr) return 0;
        char line[256];
        while (std::fgets(line, sizeof line, m_pFile) != nullptr) {
            size_t n = std::strlen(line);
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
        CloseFile();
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
    void CloseFile()
    {
        if (m_pFile != nullptr) std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    void Empty()
    {
        CloseFile();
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

    std::FILE* m_pFile = nullptr;
};

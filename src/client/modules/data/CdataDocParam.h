#pragma once

class CengineAccessBase;
class CengineAccessDataDictList;

// The translation parameters of one document window, as the settings object uses them: it owns
// them while they are in its frame parameters map and deletes them through this class.
class CdataDocParam {
public:
    explicit CdataDocParam(int direction) : m_nKind(direction) {}
    virtual ~CdataDocParam() = default;
    CdataDocParam(const CdataDocParam&) = delete;
    CdataDocParam& operator=(const CdataDocParam&) = delete;

    // 0 English into Japanese, 1 Japanese into English.
    int GetKind() const { return m_nKind; }

    // Sends the dictionary list to the engine; false on failure (also for a null engine).
    virtual bool SetDictToEngine(CengineAccessBase* engine, int mode, int defword, int reportFlags) = 0;
    // Re-sends the dictionary list without the user dictionaries so that the engine closes them.
    virtual void CloseUserDicts() = 0;
    // Rebuilds the dictionary list: the defaults of the direction, then the user's stored settings.
    virtual void ReloadDicts() = 0;
    // The window's dictionary list, walked from its head; null when it has none.
    virtual const CengineAccessDataDictList* GetDictList() const { return nullptr; }

private:
    int m_nKind;
};

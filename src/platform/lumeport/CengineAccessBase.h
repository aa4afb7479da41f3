#pragma once

class CengineAccessParam;

// Request numbers that the callers send.
namespace EengineRequest {
constexpr int kLock = 3;
constexpr int kUnLock = 4;
constexpr int kSetAttributeMode = 7;
constexpr int kSetTranSpec = 8;
constexpr int kTranslate = 9;
constexpr int kTranslateResult = 10;
constexpr int kGiveEquivData = 12;
constexpr int kBreakTranslate = 13;
constexpr int kGetEquiv = 14;
constexpr int kGetEquivList = 15;
constexpr int kChangeEquiv = 16;
constexpr int kGetPosList = 17;
constexpr int kChangePos = 18;
constexpr int kSetLearnWord = 19;
constexpr int kSetDictionaries = 20;
constexpr int kLookupWord = 21;
constexpr int kGetDictInfo = 28;
constexpr int kSetDictName = 29;
constexpr int kGetDictName = 30;
constexpr int kFindUnknownWord = 31;
constexpr int kGuessAllEquiv = 33;
constexpr int kSentenceSearchDictionary = 34;
constexpr int kAnalyzePhrase = 35;
constexpr int kWordCombination = 37;
constexpr int kAnalyzeMorph = 39;
constexpr int kDictEntry = 41;
}  // namespace EengineRequest

// Result codes of the engine access itself (the engine's own codes pass through unchanged).
namespace EengineResult {
// The engine does not offer the call (an older liborlinde without the export).
constexpr int kNotOffered = -9998;
// A request that names no known request number.
constexpr int kUnknownRequest = -1001;
// Refusal codes of a dictionary list: the refused entry's position is kDictRefusedFirst - code.
constexpr int kDictRefusedFirst = -4020;
constexpr int kDictRefusedLast = -4039;
// There is no English-to-Japanese engine: liborlinde translates Japanese into English only. The
// message library counts it as a server error.
constexpr int kNoEJEngine = -10100;
// Request 3 on a connection that is locked already, or any request on a released one.
constexpr int kBusy = -10101;
// Request 10 without an answer to hand back: none was asked for, it was dropped (break, time-out)
// or the engine is still working. Only this sentence failed.
constexpr int kNoAnswer = -10102;
}  // namespace EengineResult

// The engine access of one window. A request answers 0 when it is refused and non-zero when it was
// taken; GetResultCode tells the result code of the last request (for the unknown-word search: above
// 0 when a word was found, 0 or below when the text holds none from the offset on).
class CengineAccessBase {
public:
    virtual ~CengineAccessBase() = default;
    virtual int Request(int requestType, CengineAccessParam* param) = 0;
    int GetResultCode() const { return m_nResultCode; }
    // 0 English into Japanese, 1 Japanese into English, -1 neither.
    virtual int GetEngineType() const { return -1; }

protected:
    void SetResultCode(int code) { m_nResultCode = code; }

private:
    int m_nResultCode = 0;
};

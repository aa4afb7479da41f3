#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CcmdBase;
class CdataDocParam;

// Command ids the translation run uses as events.
namespace EcmdTrsId {
constexpr unsigned kRun = 36021;
constexpr unsigned kStop = 36022;
constexpr unsigned kDoneFirst = 36023;
constexpr unsigned kDoneLast = 36032;
constexpr unsigned kStepDone = 36042;
constexpr unsigned kRunFromCaret = 36056;
constexpr unsigned kRunAll = 36057;
constexpr unsigned kInitState = 36109;
constexpr unsigned kDeleteState = 36110;
constexpr unsigned kConfirmRange = 37255;
}  // namespace EcmdTrsId

// The run state of one child frame. A state has no data: an event goes to the current state's
// operation, which may make another state current (create it, then CcmdBase::SetTrsState). The
// frame counts as busy while its state's kind is not Done.
//
// After SetTrsState the object that made the change may still be on the stack: the frame keeps a
// replaced state alive until the command has returned (CcmdTrsStateHolder).
class CcmdTrsState {
public:
    enum class Kind { Done, Conduct, Skip, Stop };

    virtual ~CcmdTrsState() = default;

    virtual Kind GetKind() const = 0;
    // Only the idle state names its own class; the others report the base's.
    virtual const char* GetRuntimeClassName() const { return "CcmdTrsState"; }
    virtual int DoConduct(CcmdBase* cmd);
    virtual int DoSkip(CcmdBase* cmd);
    virtual int DoDone(CcmdBase* cmd);
    virtual int DoStop(CcmdBase* cmd);

    // A new state for "CcmdTrsStateDone", "CcmdTrsStateConduct", "CcmdTrsStateSkip" or
    // "CcmdTrsStateStop"; null for any other name.
    static std::unique_ptr<CcmdTrsState> CreateByName(const std::string& name);
    static std::unique_ptr<CcmdTrsState> NewTrsStateDone();
    static std::unique_ptr<CcmdTrsState> NewTrsStateConduct();
    static std::unique_ptr<CcmdTrsState> NewTrsStateSkip();
    static std::unique_ptr<CcmdTrsState> NewTrsStateStop();

    // The next sentence, or the end of the run after the last; posts the step event. Returns 0.
    static int SkipSentence(CcmdBase* cmd);
    static int EndRun(CcmdBase* cmd);
    static void PumpMessages();
    static CdataDocParam* GetActiveDocParam();

    // One step of the run for the record's current sentence: 1 when a request is on its way, 0 when
    // nothing was sent (the next state is then already current where one is needed).
    static int doTranslateOne(CcmdBase* cmd);
    static void ClearTranslation(CcmdBase* cmd, int32_t sentence);
    // Cuts a text (Shift-JIS, NUL-terminated) into two parts: range receives the first part's start
    // and last byte, then the second part's. False when there is no place to cut.
    static bool FindSplitRange(const char* text, bool english, uint16_t range[4]);
    // Gives the current sentence's original two phrase ranges for a retry; 1 on success.
    static int SplitAtPhrase(CcmdBase* cmd, const std::string& source);

    // Posts the run-step event to the view of the command's frame.
    static void PostToView(CcmdBase* cmd, unsigned id);
    // The frame form of a run step without result (kind 0x2000, id 0).
    static void ShowStepSignal(CcmdBase* cmd);
    // Shows an engine result code with its own message (while the command shows engine errors).
    static void ShowResultCode(CcmdBase* cmd, int code);
    static bool IsActiveFrame(CcmdBase* cmd);
};

class CcmdTrsStateDone : public CcmdTrsState {
public:
    Kind GetKind() const override { return Kind::Done; }
    const char* GetRuntimeClassName() const override { return "CcmdTrsStateDone"; }
    int DoConduct(CcmdBase* cmd) override;
    int DoSkip(CcmdBase* cmd) override;
    int DoDone(CcmdBase* cmd) override;
    int DoStop(CcmdBase* cmd) override;
};

class CcmdTrsStateConduct : public CcmdTrsState {
public:
    Kind GetKind() const override { return Kind::Conduct; }
    int DoSkip(CcmdBase* cmd) override;
    int DoDone(CcmdBase* cmd) override;
    int DoStop(CcmdBase* cmd) override;
};

class CcmdTrsStateSkip : public CcmdTrsState {
public:
    Kind GetKind() const override { return Kind::Skip; }
    int DoDone(CcmdBase* cmd) override;
    int DoStop(CcmdBase* cmd) override;
};

class CcmdTrsStateStop : public CcmdTrsState {
public:
    Kind GetKind() const override { return Kind::Stop; }
    int DoStop(CcmdBase* cmd) override;
};

// What a frame keeps for its run state: the current state and the states replaced during the
// command that is running, freed when the outermost command returns (Scope).
class CcmdTrsStateHolder {
public:
    CcmdTrsState* Get() const { return m_current.get(); }
    void Set(std::unique_ptr<CcmdTrsState> state);
    void Delete() { Set(nullptr); }

    // Held by every translation command while it runs.
    class Scope {
    public:
        explicit Scope(CcmdTrsStateHolder* holder);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CcmdTrsStateHolder* m_holder;
    };

private:
    std::unique_ptr<CcmdTrsState> m_current;
    std::vector<std::unique_ptr<CcmdTrsState>> m_retired;
    int m_depth = 0;
};

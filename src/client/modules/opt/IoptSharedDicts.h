#pragma once

#include <string>

// What the dictionary requests of the options need of the shared-file manager. Kinds: 0 EJ and 1
// JE user dictionaries. Paths carry no extension.
class IoptSharedDicts {
public:
    virtual ~IoptSharedDicts() = default;

    // Whether a manager runs and sharing is available.
    virtual bool IsActive() const = 0;
    // The network form of a path in a network folder, or one a link leads into; false (net
    // unchanged) for a local path or while no manager runs.
    virtual bool ToNetPath(const std::string& path, std::string& net) const = 0;
    // Copies a shared dictionary into the local shared folder: 0 and the local path, or an error.
    virtual int Download(int kind, const std::string& net, std::string& local) = 0;
    virtual void DeleteFiles(int kind, const std::string& local) = 0;
    // Records a downloaded pair and the network copy's modification time.
    virtual void Record(int kind, const std::string& net, const std::string& local, const std::string& name) = 0;
    // The network path a local copy was downloaded from, or empty.
    virtual std::string NetPathOf(int kind, const std::string& local) const = 0;
    // 0 permitted, else a code whose text ErrorText gives; no records counts as permitted.
    virtual int CheckWritePermission(int kind, const std::string& local, std::string& text) const = 0;
    // Whether every file of the network copy can be opened for writing now.
    virtual bool CanWrite(int kind, const std::string& net) const = 0;
    // Gives the network copy its new name; 0 or an error.
    virtual int RenameNetCopy(int kind, const std::string& net, const std::string& name) = 0;
    virtual void UpdateModTime(int kind, const std::string& net) = 0;
    virtual void WriteErrorLog(int line, int code, const std::string& path) = 0;
    // Before a user dictionary is written: asks the program's other instances to close their user
    // dictionaries, then waits at most ms for no other client to hold the dictionary; false (after
    // the manager's message naming the dictionary) when one still does.
    virtual bool WaitForDictAccess(int, const std::string&, const std::string&, int) { return true; }
};

#pragma once
// One Java VM for the test process, made with JNI_CreateJavaVM on first use and kept to the end
// (a process gets one VM). It runs with -Xcheck:jni, and everything the VM itself prints (the
// checker's warnings about pending exceptions or local references that pile up) is kept for the
// tests to read. The classes are the game's JniGame and the test host, compiled at build time;
// JniGame.sendMessage is bound to the bridge.

#include <jni.h>

#include <string>
#include <vector>

namespace sc::test {

class JavaVm {
public:
    static JavaVm& Get();

    JavaVM* vm() const { return vm_; }
    // The thread that made the VM is attached; other threads go through JniHost::AttachedEnv.
    JNIEnv* env() const;

    // What the VM printed since the last call.
    std::string TakeOutput();

    // TestHost, its static methods and its `current` field.
    jclass HostClass() const { return host_; }
    void ResetHost();
    void Plan(const std::string& notice, const std::string& mode, const std::string& receiver,
              const std::string& method, const char* text);
    std::vector<std::string> Notices();
    void AwaitThreads();
    void AnswerLate();
    void Flood(const std::string& receiver, int threads, int each);
    void Send(const std::string& receiver, const std::string& method, const std::string& text);
    int ThreadsNamed(const std::string& name);
    void ClearCurrentActivity();

private:
    JavaVm();
    jmethodID Static(const char* name, const char* signature) const;
    void Check(const char* what) const;

    JavaVM* vm_ = nullptr;
    jclass host_ = nullptr;
};

}  // namespace sc::test

#pragma once
// JniHost: the host bridge of the phone build, over JNI.
//
// A notice calls, synchronously, the method named after it on the host's current activity with one
// String: Call("ADShowNative", "101") is activity.ADShowNative("101"). The calling thread joins the
// Java VM the first time it sends (and leaves it when it ends); every local reference a notice
// makes is released before Call returns. A method the activity lacks, a Java exception thrown by
// the host, or no activity at all refuse the notice as any host does: the Java exception is
// cleared and logged, and Call throws HostCallError.
//
// The host answers through one native method, from any thread:
//     com.sirencity.platform.JniGame.sendMessage(String receiver, String method, String text)
// The answer is queued and reaches the receiver registered under that object name between two
// frames (DeliverCallbacks), on the game's thread; an answer for another name is logged and dropped.

#include <jni.h>

#include <functional>
#include <string>

#include "engine/platform/HostBridge.h"

namespace sc {

class JniHost : public HostBridge {
public:
    // The host's current activity as a new local reference, or null when there is none. Asked on
    // every notice: a phone recreates its activity (rotation, return from the background).
    using ActivitySource = std::function<jobject(JNIEnv*)>;

    static constexpr const char* kAnswerClass = "com/sirencity/platform/JniGame";
    static constexpr const char* kThreadName = "SirenCity game";

    // Answers sent while no JniHost lives are counted and reported by the next one made.
    JniHost(JavaVM* vm, ActivitySource activity);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void Call(const std::string& name, const std::string& parameter) override;

    // Binds JniGame.sendMessage to this library. Once per process, from a thread that sees the
    // application's classes (JNI_OnLoad, or the Java thread that starts the game). False, with the
    // Java exception cleared and logged, when it cannot be bound.
    static bool RegisterNatives(JNIEnv* env, jclass answerClass);

    // A source that reads the static field `field` (of type `signature`) of `holder`, e.g. the
    // activity that keeps itself in `static MainActivity current`. The class is held by a global
    // reference, so the source works on threads that cannot find the application's classes.
    // An empty source (and the error logged) when there is no such field.
    static ActivitySource StaticField(JavaVM* vm, JNIEnv* env, jclass holder, const char* field, const char* signature);

    // This thread's JNIEnv, attaching the thread as kThreadName when it has not joined the VM yet;
    // a thread attached here is detached when it ends. Null when the VM refuses.
    static JNIEnv* AttachedEnv(JavaVM* vm);

    // Clears the pending Java exception and returns its text ("" when none was pending).
    static std::string TakeException(JNIEnv* env);

private:
    JavaVM* vm_;
    ActivitySource activity_;
};

}  // namespace sc

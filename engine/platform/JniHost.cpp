#include "engine/platform/JniHost.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/platform/JniText.h"
#include "engine/platform/PlatformLog.h"

namespace sc {
namespace {

// The host that takes answers now. Answers come from the host's threads, so the pointer is read and
// used under the lock, and a host going away takes the lock to step down.
std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}
JniHost* g_current = nullptr;
std::atomic<unsigned long> g_orphans{0};

// Android's jni.h takes JNIEnv** where OpenJDK's takes void**.
jint AttachThread(JavaVM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
#if defined(__ANDROID__)
    return vm->AttachCurrentThread(env, args);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
#endif
}

struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

// Releases the local frame of one notice, also when the notice is refused.
struct LocalFrame {
    JNIEnv* env;
    ~LocalFrame() { env->PopLocalFrame(nullptr); }
};

// Method names are the game's own ASCII names; anything else is no JNI method name.
bool IsMethodName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return !(name[0] >= '0' && name[0] <= '9');
}

void JNICALL SendMessage(JNIEnv* env, jclass, jstring receiver, jstring method, jstring text) {
    // Nothing may unwind into the VM.
    try {
        std::string r = FromJavaString(env, receiver);
        std::string m = FromJavaString(env, method);
        std::string t = FromJavaString(env, text);
        if (env->ExceptionCheck()) return;  // the Java caller gets its exception
        std::lock_guard lock(CurrentMutex());
        if (!g_current) {
            ++g_orphans;
            return;
        }
        g_current->PostCallbackTo(std::move(r), std::move(m), std::move(t));
    } catch (...) {
        ++g_orphans;
    }
}

}  // namespace

JniHost::JniHost(JavaVM* vm, ActivitySource activity) : vm_(vm), activity_(std::move(activity)) {
    {
        std::lock_guard lock(CurrentMutex());
        g_current = this;
    }
    if (const unsigned long lost = g_orphans.exchange(0))
        PlatformLog::Warning("host: " + std::to_string(lost) + " answers came while the game was not listening and were dropped");
}

JniHost::~JniHost() {
    std::lock_guard lock(CurrentMutex());
    if (g_current == this) g_current = nullptr;
}

JNIEnv* JniHost::AttachedEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>(kThreadName), nullptr};
    if (AttachThread(vm, &env, &args) != JNI_OK) return nullptr;
    thread_local ThreadAttachment attachment;
    attachment.vm = vm;
    return env;
}

std::string JniHost::TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    env->ExceptionClear();
    std::string text = "a Java exception that could not be described";
    if (jclass type = env->GetObjectClass(thrown)) {
        jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck()) text = FromJavaString(env, s);
            if (s) env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(type);
    }
    env->ExceptionClear();  // anything describing it threw
    env->DeleteLocalRef(thrown);
    return text;
}

void JniHost::Call(const std::string& name, const std::string& parameter) {
    if (!IsMethodName(name)) {
        PlatformLog::Warning("host: \"" + LogText(name) + "\" refused: it is not a host method name");
        throw HostCallError("\"" + LogText(name) + "\" is not a host method name");
    }
    JNIEnv* env = AttachedEnv(vm_);
    if (!env) throw HostCallError("this thread could not join the Java VM to send " + name);
    // One local frame per notice: a thread attached from native code never returns to Java, so
    // references it does not free are never freed.
    if (env->PushLocalFrame(8) != JNI_OK) {
        PlatformLog::Error("host: " + name + " not sent: " + LogText(TakeException(env)));
        throw HostCallError("no room for the notice " + name + " in the Java VM");
    }
    LocalFrame frame{env};

    auto refuse = [&](const std::string& why) {
        const std::string thrown = TakeException(env);
        PlatformLog::Warning("host: " + name + " refused: " + why + (thrown.empty() ? "" : " (" + LogText(thrown) + ")"));
        return HostCallError("the host refused " + name + ": " + why);
    };

    jobject activity = activity_ ? activity_(env) : nullptr;
    if (env->ExceptionCheck() || !activity) throw refuse("there is no current activity");
    jclass type = env->GetObjectClass(activity);
    jmethodID method = env->GetMethodID(type, name.c_str(), "(Ljava/lang/String;)V");
    if (!method) throw refuse("the activity has no method " + name + "(String)");
    jstring argument = NewJavaString(env, parameter);
    if (!argument) throw refuse("the parameter could not be made");
    env->CallVoidMethod(activity, method, argument);
    if (env->ExceptionCheck()) throw refuse("its " + name + " threw");
}

bool JniHost::RegisterNatives(JNIEnv* env, jclass answerClass) {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&SendMessage)},
    };
    if (!answerClass) {
        PlatformLog::Error("host: no answer class to bind: " + LogText(TakeException(env)));
        return false;
    }
    if (env->RegisterNatives(answerClass, methods, 1) != JNI_OK) {
        PlatformLog::Error("host: could not bind sendMessage: " + LogText(TakeException(env)));
        return false;
    }
    return true;
}

JniHost::ActivitySource JniHost::StaticField(JavaVM* vm, JNIEnv* env, jclass holder, const char* field,
                                             const char* signature) {
    jfieldID id = holder ? env->GetStaticFieldID(holder, field, signature) : nullptr;
    if (!id) {
        PlatformLog::Error(std::string("host: no static field ") + field + " " + signature + " to find the activity: " +
                           LogText(TakeException(env)));
        return {};
    }
    // The class reference is dropped with the last copy of the source, on whichever thread.
    std::shared_ptr<_jclass> type(static_cast<jclass>(env->NewGlobalRef(holder)), [vm](jclass c) {
        if (JNIEnv* e = c ? AttachedEnv(vm) : nullptr) e->DeleteGlobalRef(c);
    });
    return [type, id](JNIEnv* e) { return e->GetStaticObjectField(type.get(), id); };
}

}  // namespace sc

/*
 * Starts a Java VM inside the test process and wraps calls to the static methods of a Java test
 * host. Get builds the VM on first use and binds the native method through which Java answers the
 * game. A call looks up its method by name and signature, runs it, and goes through Check, which
 * turns a Java exception into a C++ one. What the VM prints passes through a hook into a buffer
 * that TakeOutput empties.
 */
#include "tests/jni/JavaVm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "engine/platform/JniHost.h"
#include "engine/platform/JniText.h"

namespace sc::test {
namespace {
// The VM may print from its own threads while a test takes the output, so both sides lock.
std::mutex outputMutex;
std::string output;

jint JNICALL KeepOutput(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(outputMutex);
    // vsnprintf returns the length the full text would have had, so a long message is cut to what
    // the buffer holds: for 3000 it keeps 2047 characters, leaving out the closing zero. A
    // negative result adds nothing.
    output.append(buffer, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    return n;
}
}  // namespace

JavaVm& JavaVm::Get() {
    static JavaVm jvm;
    return jvm;
}

JavaVm::JavaVm() {
    // The option holds a pointer into this string, so the string must live until JNI_CreateJavaVM
    // has returned.
    std::string classPath = std::string("-Djava.class.path=") + SC_JNI_CLASS_DIR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // Leave SIGINT, SIGTERM and SIGQUIT to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&KeepOutput)},
    };
    JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("JNI_CreateJavaVM failed");
    jclass host = env->FindClass("com/sirencity/test/TestHost");
    Check("TestHost");
    // FindClass gives a local reference, bound to this thread; the global one is what lets host_
    // be used for the life of the object.
    host_ = static_cast<jclass>(env->NewGlobalRef(host));
    env->DeleteLocalRef(host);
    jclass answers = env->FindClass(JniHost::kAnswerClass);
    Check("JniGame");
    // Must come before the host answers, or Java's call of the native method would find no
    // implementation and throw UnsatisfiedLinkError.
    if (!JniHost::RegisterNatives(env, answers)) throw std::runtime_error("JniGame.sendMessage could not be bound");
    env->DeleteLocalRef(answers);
}

JNIEnv* JavaVm::env() const {
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread, so it is fetched on each call, and a thread that has not
    // been attached gets an exception.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        throw std::logic_error("this thread has not joined the Java VM");
    return env;
}

std::string JavaVm::TakeOutput() {
    std::lock_guard lock(outputMutex);
    std::string out;
    out.swap(output);
    return out;
}

void JavaVm::Check(const char* what) const {
    JNIEnv* e = env();
    if (e->ExceptionCheck()) {
        const std::string thrown = JniHost::TakeException(e);
        throw std::runtime_error(std::string(what) + ": " + thrown);
    }
}

jmethodID JavaVm::Static(const char* name, const char* signature) const {
    // An unknown name or signature yields a null id with a Java exception pending; Check throws
    // before the null can be passed to a call.
    jmethodID id = env()->GetStaticMethodID(host_, name, signature);
    Check(name);
    return id;
}

void JavaVm::ResetHost() {
    env()->CallStaticVoidMethod(host_, Static("reset", "()V"));
    Check("reset");
    TakeOutput();
}

void JavaVm::Plan(const std::string& notice, const std::string& mode, const std::string& receiver,
                  const std::string& method, const char* text) {
    JNIEnv* e = env();
    // A null text reaches Java as null, which is different from the empty string, itself a valid
    // answer.
    jstring args[] = {NewJavaString(e, notice), NewJavaString(e, mode), NewJavaString(e, receiver),
                      NewJavaString(e, method), text ? NewJavaString(e, text) : nullptr};
    e->CallStaticVoidMethod(host_,
                            Static("plan", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                           "Ljava/lang/String;)V"),
                            args[0], args[1], args[2], args[3], args[4]);
    Check("plan");
    for (jstring s : args)
        if (s) e->DeleteLocalRef(s);
}

std::vector<std::string> JavaVm::Notices() {
    JNIEnv* e = env();
    auto list = static_cast<jobjectArray>(e->CallStaticObjectMethod(host_, Static("notices", "()[Ljava/lang/String;")));
    Check("notices");
    std::vector<std::string> out;
    for (jsize i = 0; i < e->GetArrayLength(list); ++i) {
        auto s = static_cast<jstring>(e->GetObjectArrayElement(list, i));
        out.push_back(FromJavaString(e, s));
        // Released in the loop, or the local references would pile up with the length of the list
        // and -Xcheck:jni could warn about them.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(list);
    return out;
}

void JavaVm::AwaitThreads() {
    env()->CallStaticVoidMethod(host_, Static("awaitThreads", "()V"));
    Check("awaitThreads");
}

void JavaVm::AnswerLate() {
    env()->CallStaticVoidMethod(host_, Static("answerLate", "()V"));
    Check("answerLate");
}

void JavaVm::Flood(const std::string& receiver, int threads, int each) {
    JNIEnv* e = env();
    jstring r = NewJavaString(e, receiver);
    e->CallStaticVoidMethod(host_, Static("flood", "(Ljava/lang/String;II)V"), r, threads, each);
    Check("flood");
    e->DeleteLocalRef(r);
}

void JavaVm::Send(const std::string& receiver, const std::string& method, const std::string& text) {
    JNIEnv* e = env();
    jstring args[] = {NewJavaString(e, receiver), NewJavaString(e, method), NewJavaString(e, text)};
    e->CallStaticVoidMethod(host_, Static("send", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"), args[0],
                            args[1], args[2]);
    Check("send");
    for (jstring s : args) e->DeleteLocalRef(s);
}

int JavaVm::ThreadsNamed(const std::string& name) {
    JNIEnv* e = env();
    jstring n = NewJavaString(e, name);
    const jint count = e->CallStaticIntMethod(host_, Static("threadsNamed", "(Ljava/lang/String;)I"), n);
    Check("threadsNamed");
    e->DeleteLocalRef(n);
    return count;
}

void JavaVm::ClearCurrentActivity() {
    JNIEnv* e = env();
    jfieldID current = e->GetStaticFieldID(host_, "current", "Lcom/sirencity/test/TestHost;");
    Check("current");
    // The class in host_ stays usable; what goes is the activity that the bridge looks up through
    // this field.
    e->SetStaticObjectField(host_, current, nullptr);
}

}  // namespace sc::test

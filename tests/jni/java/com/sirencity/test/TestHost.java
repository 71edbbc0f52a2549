package com.sirencity.test;

import com.sirencity.platform.JniGame;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A publisher's activity as the tests need one: a method per notice the game sends, each recording
 * the notice with the thread it came on and, when the test planned one, answering it through
 * JniGame.sendMessage. It lacks onLogout, as a host that does not know a notice would.
 */
public final class TestHost {
    /** What the game takes for the host's current activity. */
    public static volatile TestHost current;

    private static final class Answer {
        final String mode, receiver, method, text;

        Answer(String mode, String receiver, String method, String text) {
            this.mode = mode;
            this.receiver = receiver;
            this.method = method;
            this.text = text;
        }
    }

    private static final Map<String, Deque<Answer>> planned = new HashMap<>();
    private static final List<String> notices = new ArrayList<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static final Deque<Answer> held = new ArrayDeque<>();

    public static synchronized void reset() {
        planned.clear();
        notices.clear();
        held.clear();
        current = new TestHost();
    }

    /**
     * The next `notice` is answered with method(text) for `receiver` (text null: the notice's own
     * parameter). Modes: "now" inside the notice, on the game's thread; "thread" at once from a
     * thread of the host's; "late" held until answerLate().
     */
    public static synchronized void plan(String notice, String mode, String receiver, String method, String text) {
        planned.computeIfAbsent(notice, k -> new ArrayDeque<>()).add(new Answer(mode, receiver, method, text));
    }

    /** Each notice as "name(parameter) on thread-name", oldest first. */
    public static synchronized String[] notices() {
        return notices.toArray(new String[0]);
    }

    /** Waits for every answering thread started so far. */
    public static void awaitThreads() throws InterruptedException {
        List<Thread> running;
        synchronized (TestHost.class) {
            running = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : running) t.join();
    }

    /** Sends the held answers, in order, from a new thread of the host's. */
    public static void answerLate() throws InterruptedException {
        final List<Answer> due;
        synchronized (TestHost.class) {
            due = new ArrayList<>(held);
            held.clear();
        }
        start(() -> {
            for (Answer a : due) JniGame.sendMessage(a.receiver, a.method, a.text);
        });
        awaitThreads();
    }

    /** `count` threads send `each` answers at once: "callMsg" with "thread:index". */
    public static void flood(String receiver, int count, int each) throws InterruptedException {
        for (int t = 0; t < count; ++t) {
            final int thread = t;
            start(() -> {
                for (int i = 0; i < each; ++i) JniGame.sendMessage(receiver, "callMsg", thread + ":" + i);
            });
        }
        awaitThreads();
    }

    /** Sends one answer from the calling thread, as a host's main thread would. */
    public static void send(String receiver, String method, String text) {
        JniGame.sendMessage(receiver, method, text);
    }

    /** How many live threads have this name (a native thread shows while attached). */
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) if (t.getName().equals(name)) ++n;
        return n;
    }

    private static synchronized void start(Runnable work) {
        Thread t = new Thread(work, "host answers");
        threads.add(t);
        t.start();
    }

    private void notice(String name, String parameter) {
        final Answer answer;
        synchronized (TestHost.class) {
            notices.add(name + "(" + parameter + ") on " + Thread.currentThread().getName());
            Deque<Answer> queue = planned.get(name);
            Answer next = queue == null ? null : queue.poll();
            answer = next == null || next.text != null ? next : new Answer(next.mode, next.receiver, next.method, parameter);
            if (answer != null && answer.mode.equals("late")) held.add(answer);
        }
        if (answer == null) return;
        switch (answer.mode) {
            case "now":
                JniGame.sendMessage(answer.receiver, answer.method, answer.text);
                break;
            case "thread":
                start(() -> JniGame.sendMessage(answer.receiver, answer.method, answer.text));
                break;
            default:
                break;
        }
    }

    public void ADShowNative(String p) { notice("ADShowNative", p); }
    public void TestADShowNative(String p) { notice("TestADShowNative", p); }
    public void TestADInterstitial(String p) { notice("TestADInterstitial", p); }
    public void TestADShowVideo(String p) { notice("TestADShowVideo", p); }
    public void ADShowQuit(String p) { notice("ADShowQuit", p); }
    public void ADShowMoreExciting(String p) { notice("ADShowMoreExciting", p); }
    public void YinSiZhengCe(String p) { notice("YinSiZhengCe", p); }
    public void ADShowAlert(String p) { notice("ADShowAlert", p); }
    public void onReady(String p) { notice("onReady", p); }
    public void onChannelInfo(String p) { notice("onChannelInfo", p); }
    public void showIconNavtive(String p) { notice("showIconNavtive", p); }

    /** For round trips: records and answers like any notice. */
    public void echo(String p) { notice("echo", p); }

    /** A host method that fails. */
    public void explode(String p) {
        notice("explode", p);
        throw new IllegalStateException(p);
    }
}

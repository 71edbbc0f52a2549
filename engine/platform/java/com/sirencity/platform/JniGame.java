package com.sirencity.platform;

/**
 * The host's way back into the game. The game sends its notices by calling a method named after
 * each notice on the current activity, with one String; the host answers here, by the name of the
 * receiver object ("ClientIdeObject"), the operation ("callMsg", "callFail" or "callChannel") and
 * one text. Any thread may call it: the answer is queued and handled on the game's thread between
 * two frames, so this returns at once and never runs game code.
 */
public final class JniGame {
    private JniGame() {}

    /** Bound by the game's library when it starts (JniHost::RegisterNatives). */
    public static native void sendMessage(String receiver, String method, String text);
}

#pragma once
// LocalNotification: one reminder for the system's notification tray. The display settings are
// what a phone can show; a service drops what its platform cannot.

#include <string>
#include <vector>

namespace sc {

struct NotificationColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const NotificationColor&) const = default;
};

enum class NotificationImportance { Low, Default, High, Max };

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string ticker;
    double delaySeconds = 0;    // from the moment it is scheduled
    double repeatSeconds = 0;   // 0: once
    bool sound = true;
    bool vibrate = false;
    std::vector<int> vibrationPatternMs;
    bool light = false;
    NotificationColor lightColor;
    int lightOnMs = 0;
    int lightOffMs = 0;
    std::string smallIcon;
    NotificationColor smallIconColor;
    std::string largeIcon;
    bool exact = false;  // inexact lets the system shift it to save battery
    NotificationImportance importance = NotificationImportance::Default;
    std::string data;    // handed back to the game when the player taps it
};

}  // namespace sc

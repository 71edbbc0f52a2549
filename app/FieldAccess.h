// Reading and writing any reflected field of a live object by name, for the
// scenario runner: "/Canvas/Title" + "Text.text", "/Director" +
// "LevelManager.Levels[0].Objective". Everything goes through a component's own
// Reflect declaration (written out as JSON, edited, loaded back), so a game type
// needs nothing extra to be scriptable.
//
// Beside reflected fields a member may name:
//   GameObject.name|tag|layer|active|activeSelf|activeInHierarchy
//   Transform.position|localPosition|rotation|localRotation|eulerAngles|
//             localEulerAngles|localScale|lossyScale|forward|right|up|childCount
//   <any component>.enabled
// and a few read-only states of engine components that are not fields
// (AudioSource.isPlaying, Button.pressed, Rigidbody.velocity, ...: see Probes()).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

// "Component#k.field[2].sub": which component, which field, where inside it.
struct MemberPath {
    struct Step {
        bool isIndex = false;
        size_t index = 0;
        std::string key;
    };
    std::string component;   // registered type name, "GameObject" or "Transform"
    int componentIndex = 0;  // "#k": the k-th component of that type on the object
    std::string field;       // empty only for a bare component
    std::vector<Step> steps;

    // Parses; on a fault returns nothing and says why.
    static std::optional<MemberPath> Parse(std::string_view text, std::string& error);
    std::string ToString() const;
};

class FieldAccess {
public:
    // The member's value as JSON; false with a reason (no such component or field, ...).
    static bool Get(GameObject* go, const MemberPath& m, Json& out, std::string& error);
    // Sets the member from JSON with the same strict checks as a scene file. A
    // value that does not load leaves the field as it was.
    static bool Set(GameObject* go, const MemberPath& m, const Json& value, std::string& error);
    // Program-wide records (the session, class-wide values), scripted with the path "@":
    // "GameManager.CurrentLevel", "LanguageManager.mLanguage".
    static bool GetGlobal(const MemberPath& m, Json& out, std::string& error);
    static bool SetGlobal(const MemberPath& m, const Json& value, std::string& error);
    // The component a member names; null with a reason.
    static Component* FindComponent(GameObject* go, const std::string& type, int index, std::string& error);
    // Names of the read-only states known for a component type, for messages.
    static std::vector<std::string> ProbeNames(const std::string& type);
};

}  // namespace sc

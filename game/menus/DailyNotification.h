#pragma once
// DailyNotification: each time its scene starts, the pending reminder (id 1234) is replaced by
// a new one Hours hours ahead. A failing cancel or schedule is logged and the scene goes on.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class DailyNotification : public Component {
public:
    static constexpr int kNotificationId = 1234;

    std::int32_t Hours = 24;
    std::string MessageText;

    template <class V>
    void Reflect(V& v) {
        v.Field("Hours", Hours);
        v.Field("MessageText", MessageText);
        v.Operation("ScheduleCustom", &DailyNotification::ScheduleCustom);
    }

    void Start() override;
    void ScheduleCustom();
};

}  // namespace sc

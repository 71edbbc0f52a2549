/*
 * Copies the coin count of the record in memory into a text, writing only when it has changed.
 */
#include "game/menus/CoinsLabel.h"

#include <string>

#include "game/state/DataHandler.h"

namespace sc {

void CoinsLabel::Apply() {
    Text* t = amount.Get();
    DataHandler* d = DataHandler::Instance();
    if (!t || !d) return;
    const std::string now = std::to_string(d->Data.coins);
    if (t->text != now) t->text = now;
}

}  // namespace sc

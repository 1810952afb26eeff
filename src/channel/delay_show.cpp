/*
 * The coroutine runs once per Start; list entries without an object are skipped.
 */
#include "channel/delay_show.h"

void DelayShow::Start() { StartCoroutine(Reveal()); }

eng::Routine DelayShow::Reveal() {
    co_await eng::WaitForSeconds{kDelaySeconds};
    for (auto& ref : showObjs)
        if (eng::GameObject* obj = ref.get()) obj->SetActive(true);
}

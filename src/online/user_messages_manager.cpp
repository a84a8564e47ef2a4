/*
 * Has no messages to fetch, so a successful Awake reports completion.
 */
#include "online/user_messages_manager.h"

void UserMessagesManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

// CanvasCoreManager: the tap on the scene (speed boost, pulse, tap effect) and the money effect of
// a floor payment, both from pools that reuse their members.
#include "engine/Node.h"
#include "engine/Quat.h"
#include "engine/render/Camera.h"
#include "game/Player.h"
#include "ui/CanvasCoreManager.h"
#include "ui/FadeOutEffect.h"

void CanvasCoreManager::ClickBackground(glm::vec2 pos) {
    if (::Player* player = Player()) player->SpeedBoost();
    Vibrate(1, 0.3f);
    TransformExtensions::AddPoolList(
        tapEffectHolder.Get(), tapEffect.Get(), 1, tapEffectPool,
        [pos](engine::Node* member, int) {
            engine::Camera* camera = Camera();
            if (!camera || !member) return;
            const engine::Ray ray = camera->ScreenPointToRay(pos);
            member->SetPosition(ray.origin + ray.direction * 1.0f);
            const glm::vec3 toCamera = camera->GetNode()->Position() - member->Position();
            member->SetRotation(engine::Quat::LookRotation(toCamera, glm::vec3(0.0f, 1.0f, 0.0f)));
            member->SetLocalScale(glm::vec3(0.1f));
        },
        false, true);
}

void CanvasCoreManager::MoneyEffect(glm::vec2 pos, float money) {
    TransformExtensions::AddPoolList(
        effectLayer.Get(), moneyEffect.Get(), 1, clickPool,
        [pos, money](engine::Node* member, int) {
            if (!member) return;
            member->SetActive(true);
            // The effect layer is in a screen-overlay canvas: world units are screen pixels.
            member->SetPosition(glm::vec3(pos.x, pos.y, 0.0f));
            if (FadeOutEffect* effect = member->GetComponent<FadeOutEffect>()) effect->Play(money);
        },
        false, true);
}

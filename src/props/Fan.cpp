/*
 * Builds a fan whose blades form one body turned by a hinge motor, and lets its speed be changed
 * later. The stand is drawn on the root, while the rotor is a child with its own body. The Fan
 * component on the root keeps a reference to the hinge and turns the editor's speed into a motor
 * velocity, both at build time and on later changes.
 */
#include "props/Fan.h"

#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"

// The number is stored even when there is no hinge, so the getters still return it. With a hinge,
// the current motor is read, changed and written back, which keeps its force setting.
void Fan::setSpeedMultipli(float speed) {
    speedMultipli_ = speed;
    if (wd::HingeJoint* hinge = joint.get()) {
        wd::JointMotor motor = hinge->motor();
        // Speed 3 gives -300 degrees per second and speed -1.5 gives 150; the minus sign makes
        // positive speeds clockwise.
        motor.targetVelocity = speedMultipli_ / 3 * -300;
        hinge->setMotor(motor);
    }
}

PropTypeInfo fanType() {
    PropTypeInfo type;
    type.name = "Fan";
    type.editorName = "FAN";
    type.speedSetting = "speed";
    type.settings = {
        PropSetting::number("diameter", 5, 0.5, 40, false, "units from blade tip to blade tip"),
        PropSetting::integer("blades", 4, 2, 8, false, "number of blades"),
        PropSetting::number("motorForce", 100000, 0, 1e9, false, "the motor's strongest torque"),
        PropSetting::number("mass", 5, 0.01, 1000, false, "kilograms of the blades"),
        PropSetting::number("speed", 3, -10, 10, true, "the editor's speed: 3 is 300 degrees per second, negative reverses"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float d = s.number("diameter");
        const int blades = int(s.integer("blades"));
        root.setLayer(GameLayers::Prop);
        const wd::Color metal = wd::Color::bytes(84, 90, 104);
        look::shape(root, "Stand",
                    look::outlined(wd::ShapeStyle::polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.15f, 0.5f}, {-0.15f, 0.5f}})),
                    {d * 0.3f, d * 0.55f}, metal, {0, -d * 0.28f}, look::kBack);
        wd::GameObject* rotor = wd::GameObject::create("Blades", &root.transform());
        rotor->setLayer(GameLayers::Prop);
        auto* body = rotor->addComponent<wd::Rigidbody>();
        body->setMass(s.number("mass"));
        body->setUseGravity(false);
        // Without angular drag the motor has no steady loss to work against.
        body->setAngularDrag(0);
        body->setMaxAngularVelocity(60);
        for (int i = 0; i < blades; ++i) {
            // Spreads the blades evenly: four of them stand at 0, 90, 180 and 270 degrees.
            const float angle = 360.0f * float(i) / float(blades);
            wd::GameObject* blade = wd::GameObject::create("Blade" + std::to_string(i), &rotor->transform());
            blade->setLayer(GameLayers::Prop);
            blade->transform().setLocalAngleZ(angle);
            // The box is 0.48 d long and centred 0.26 d out, so it runs from 0.02 d to 0.5 d and
            // the tips span the diameter. The blade has no body of its own, so its collider
            // belongs to the rotor's.
            blade->addComponent<wd::BoxCollider>(wd::Vec3(d * 0.48f, d * 0.12f, 1), wd::Vec3(d * 0.26f, 0, 0));
            look::shape(
                *blade, "Vane",
                look::outlined(wd::ShapeStyle::polygon({{-0.5f, -0.3f}, {0.3f, -0.5f}, {0.5f, 0}, {0.3f, 0.5f}, {-0.5f, 0.3f}})),
                {d * 0.48f, d * 0.16f}, wd::Color::bytes(120, 190, 220), {d * 0.26f, 0}, look::kBody);
        }
        look::shape(*rotor, "Hub", look::outlined(wd::ShapeStyle::ellipse()), {d * 0.18f, d * 0.18f}, metal, {0, 0},
                    look::kBody + 1);
        auto* hinge = rotor->addComponent<wd::HingeJoint>();
        hinge->setMotor({0, s.number("motorForce"), false});
        hinge->setUseMotor(true);
        auto* fan = root.addComponent<Fan>();
        // The hinge must be set before the speed, or setSpeedMultipli() would only store the
        // number and the motor would stay at its target of 0.
        fan->joint.reset(hinge);
        fan->setSpeedMultipli(s.number("speed"));
    };
    return type;
}

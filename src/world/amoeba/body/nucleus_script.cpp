/*
 * Draws a round organelle as two bent discs and keeps a polygon collider in step with them. Awake
 * looks up the anchors' transforms, and Start builds three flat ovals, one per distorter, as the
 * shapes to be bent. From then on Update bends the backbone through the anchors and, only when it
 * was built again, sends the bent vertices to the meshes and the collider. The outer membrane's
 * distorter works out the backbone, and the other two copy it.
 */
#include "world/amoeba/body/nucleus_script.h"

#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/organelle_meshes.h"

// Copies settings, materials and anchors alone. Meshes, membrane children, distorters, collider
// and cached transforms start out empty, so a copy gets its own from Awake and Start.
NucleusScript::NucleusScript(const NucleusScript& other)
    : AmoebaObject(other),
      outerMembraneMaterial(other.outerMembraneMaterial),
      innerMembraneMaterial(other.innerMembraneMaterial),
      fixToCentralAnchor(other.fixToCentralAnchor),
      centralAnchor(other.centralAnchor),
      startAnchor(other.startAnchor),
      endAnchor(other.endAnchor),
      interMembraneWidth(other.interMembraneWidth),
      minBackboneAngle(other.minBackboneAngle) {}

void NucleusScript::Awake() {
    if (engine::GameObject* a = centralAnchor.get()) centralAnchorTransform = &a->transform();
    if (engine::GameObject* a = startAnchor.get()) startAnchorTransform = &a->transform();
    if (engine::GameObject* a = endAnchor.get()) endAnchorTransform = &a->transform();
}

void NucleusScript::Start() {
    outerMembrane = &organelle::MakeMembraneChild(gameObject(), "OuterMembrane", membraneZSeparation,
                                                  outerMembraneMaterial, outerMembraneMesh);
    innerMembrane = &organelle::MakeMembraneChild(gameObject(), "InnerMembrane", 2 * membraneZSeparation,
                                                  innerMembraneMaterial, innerMembraneMesh);
    colliderMembraneMesh = organelle::OwnColliderMesh(gameObject());
    polygonCollider = &organelle::OwnPolygonCollider(gameObject());
    if (AmoebaController* controller = amoebaController())
        controller->RegisterOrganelleCollider(*polygonCollider);
    for (BackboneMeshDistorter* d :
         {&outerMembraneDistorter, &innerMembraneDistorter, &colliderMembraneDistorter})
        d->SetEdges(-0.7f, 0.7f, 0);
    organelle::MakeOval(outerVertices, outerMembraneMesh.get(), ovalMembraneBezierPointsPerQuadrant,
                        engine::Vector3(-0.5f, 0.5f, 0), engine::Vector3(0.5f, -0.5f, 0), ovalStretch,
                        ovalStretch);
    outerMembraneDistorter.setUndistortedMesh(&outerVertices);
    // With the default width of 0.06, c is 0.88: the corners move in from 0.5 to 0.44, which
    // leaves a rim of 0.06 on each side. The stretch shrinks by the same factor so that the inner
    // oval keeps the outer one's shape.
    const float c = 1 - 2 * interMembraneWidth;
    organelle::MakeOval(innerVertices, innerMembraneMesh.get(), ovalMembraneBezierPointsPerQuadrant,
                        engine::Vector3(-0.5f, 0.5f, 0) * c, engine::Vector3(0.5f, -0.5f, 0) * c,
                        ovalStretch * c, ovalStretch * c);
    innerMembraneDistorter.setUndistortedMesh(&innerVertices);
    const float e = meshColliderExpandBy;
    organelle::MakeOval(colliderVertices, colliderMembraneMesh.get(), meshColliderBezierPointsPerQuadrant,
                        engine::Vector3(-0.5f, 0.5f, 0) * e, engine::Vector3(0.5f, -0.5f, 0) * e,
                        ovalStretch * e, ovalStretch * e);
    colliderMembraneDistorter.setUndistortedMesh(&colliderVertices);
}

bool NucleusScript::BuildBackbone() {
    if (!organelle::BendBackboneThroughAnchors(
            transform(), outerMembraneDistorter, startAnchorTransform.get(), centralAnchorTransform.get(),
            endAnchorTransform.get(), minBackboneAngle, fixToCentralAnchor))
        return false;
    // One shared backbone makes the three outlines bend alike. When it was kept, the copies made
    // earlier still match and this is skipped.
    innerMembraneDistorter.CopyBackbone(outerMembraneDistorter);
    colliderMembraneDistorter.CopyBackbone(outerMembraneDistorter);
    return true;
}

void NucleusScript::AssignMeshes() {
    // Has to come before the uploads, which ask the distorters for bent vertices under the
    // tolerance set here. The collider's distorter is left out of the list.
    organelle::KeepDrawnBends(transform(), {&outerMembraneDistorter, &innerMembraneDistorter});
    organelle::SetBentVertices(outerMembraneMesh.get(), outerMembraneDistorter);
    organelle::SetBentVertices(innerMembraneMesh.get(), innerMembraneDistorter);
    organelle::SetBentVertices(colliderMembraneMesh.get(), colliderMembraneDistorter.distortedMesh());
    organelle::SetColliderPath(polygonCollider.get(), colliderMembraneDistorter.distortedMesh(),
                               colliderPath);
}

void NucleusScript::Update() {
    // Until Start has made the mesh there is nothing to bend.
    if (!outerMembraneMesh) return;
    // A backbone kept leaves the bent meshes and the collider as they are.
    if (BuildBackbone()) AssignMeshes();
}

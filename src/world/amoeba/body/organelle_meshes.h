#pragma once
// What the nucleus and the mitochondria share: the child objects that draw their membranes, the
// oval outlines they are made of, and the upload of bent vertices into their meshes.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry/shape_generator.h"
#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "world/amoeba/body/backbone_mesh_distorter.h"

namespace organelle {

// A child at the local position with local scale 1; with a material it gets a renderer and a
// mesh, whose handle comes back through mesh.
engine::GameObject& MakeMembraneChild(engine::GameObject& parent, const std::string& name, float z,
                                      const std::shared_ptr<engine::Material>& material,
                                      std::shared_ptr<engine::Mesh>& mesh);

// The object's own mesh (made when missing) with its renderer removed: the collider's outline.
std::shared_ptr<engine::Mesh> OwnColliderMesh(engine::GameObject& object);

// The object's polygon collider, added when missing.
engine::PolygonCollider2D& OwnPolygonCollider(engine::GameObject& object);

// How far (as a unit vector) an anchor's direction from the central anchor may turn before an
// organelle is bent again; 0, as the game plays, bends it every frame. A turn of 0.0001 moves no
// bent vertex by more than about a ten-thousandth of the organelle's size, below a pixel, and the
// kept collider stands that close to a fresh one, well inside the physics' linear slop; but it
// saves little where the amoebas move (their anchors turn by more in nearly every frame).
inline float anchorTolerance = 0;

// Bends the distorter's backbone through the three anchors, seen from self. Without all three
// anchors, or with anchors that have never stood apart, the backbone lies straight. With
// fixToCentral the object moves onto the central anchor. Returns whether the backbone was built again
// (anchors that turned by no more than anchorTolerance keep it).
bool BendBackboneThroughAnchors(engine::Transform& self, BackboneMeshDistorter& distorter,
                                engine::Transform* start, engine::Transform* central, engine::Transform* end,
                                float minBackboneAngle, bool fixToCentral);

// A clockwise oval into vertices and, when mesh is set, the whole mesh (vertices, normals,
// texture coordinates and the zig-zag strip).
void MakeOval(std::vector<engine::Vector3>& vertices, engine::Mesh* mesh, int pointsPerQuadrant,
              const engine::Vector3& topLeft, const engine::Vector3& bottomRight, float horizontalStretch,
              float verticalStretch,
              ShapeGenerator::ParameterDensity topLeftDensity = ShapeGenerator::ParameterDensity::Linear,
              ShapeGenerator::ParameterDensity topRightDensity = ShapeGenerator::ParameterDensity::Linear,
              ShapeGenerator::ParameterDensity bottomRightDensity = ShapeGenerator::ParameterDensity::Linear,
              ShapeGenerator::ParameterDensity bottomLeftDensity = ShapeGenerator::ParameterDensity::Linear);

// How far, in world units, a vertex of a drawn membrane may lie from where bending it now would put
// it before it is bent again: a quarter of a pixel of the closest view of a playground (zoomed in
// fully, 35 units above and below the middle of the view) on the game's window, 720 pixels high.
// 0 bends the drawn membranes whenever their backbone is built again. The collider's outline is
// bent every time, whatever this says.
inline float drawnMembraneShift = 0.25f * 70.0f / 720.0f;

// Sets each drawn membrane's distorter to keep its bend within drawnMembraneShift, in the units of
// the organelle's own frame (self, whose children draw the membranes unscaled).
void KeepDrawnBends(const engine::Transform& self, std::initializer_list<BackboneMeshDistorter*> drawn);

void SetBentVertices(engine::Mesh* mesh, const std::vector<engine::Vector3>& vertices);
// The distorter's bent vertices into the mesh; a bend it kept is in the mesh already.
void SetBentVertices(engine::Mesh* mesh, BackboneMeshDistorter& distorter);
void SetColliderPath(engine::PolygonCollider2D* collider, const std::vector<engine::Vector3>& vertices,
                     std::vector<engine::Vector2>& path);

}  // namespace organelle

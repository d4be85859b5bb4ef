// FloorTemplate: the facade box and its column materials.
#include "content/FloorTemplate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/BuildingParts.h"
#include "content/Facade.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "game/Floor.h"

// Builds one storey's facade box and a separate material for each material column, joins them in a
// mesh node, and returns the Floor component added to it. The node is switched off before the
// return, so callers get an inactive template.
Floor* BuildFloorTemplate(engine::World& world, engine::Node* parent, const BuildingDesign& design) {
    const int columns = std::max(design.columnsPerFace, 1);
    auto mesh = Facade::BoxFacade(design.width, design.width, design.floorHeight, columns, 4);
    mesh->SetName("FloorFacade");

    // About one window per 0.9 units of column, at least one.
    const float windows = std::max(1.0f, std::round(design.ColumnWidth() / 0.9f));
    std::vector<engine::Material> materials;
    for (int m = 0; m < design.MaterialColumns(); ++m) {
        engine::Material column(Facade::Shader(), design.palette.wall);
        column.SetName("FacadeColumn" + std::to_string(m));
        column.SetColor("_WindowColor", design.palette.window);
        // The count is at least 1 because 0 would draw a plain wall: a 2.0-unit column rounds 2.22
        // to 2 windows, a 0.3-unit one rounds 0.33 to 0 and is raised to 1.
        column.SetFloat("_Windows", windows);
        column.SetFloat("_Cutoff", 0.0f);
        materials.push_back(column);
    }

    engine::Node* node = BuildingParts::AddMesh(world, "Floor", parent, mesh, std::move(materials));
    Floor* floor = node->AddComponent<Floor>();
    floor->sectionsRenderer = node->GetComponent<engine::MeshRenderer>();
    node->SetActive(false);
    return floor;
}

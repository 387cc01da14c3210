// Writes one well-formed packet of each message type into the given folder, as seeds.
#include <cstdio>
#include <fstream>
#include <string>

#include "kits/rooms/MessageCodec.h"

using namespace rooms;

// Takes the folder as its single argument and returns 2 when the count is wrong. The folder has to
// exist already, since opening a file does not create directories.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rooms_corpus DIR\n");
        return 2;
    }
    // Shared by the messages that carry properties; it mixes an int, a float, a string, a bool and
    // an empty Value, so one table exercises several encodings.
    PropertyTable props{{"gameType", Value(1)}, {"StartTime", Value(3.5f)}, {"PlayerCountry", Value("PK")},
                        {"IsPlayerReady", Value(true)}, {"gone", Value()}};
    // Arguments for the RPC and view state messages, adding vector, rotation and player values to
    // the kinds in props.
    std::vector<Value> args{Value(Vec3{1, 2, 3}), Value(Quat{0, 0, 0, 1}), Value(PlayerRef{2}), Value(10.0f)};
    ObjectInfo obj{200001, 2, 2, "Truck_1", {1, 2, 3}, {0, 0, 0, 1}, 0};
    PlayerInfo player{2, "Ann", 1, props};
    // The position in this array becomes the file number: Hello is seed-0 and SetNickName seed-1.
    // An entry inserted in the middle renumbers those after it, so append to keep existing names.
    const Message seeds[] = {
        msg::Hello{"Ann"}, msg::SetNickName{"Bo"}, msg::TimeRequest{1.5},
        msg::JoinRandom{{{"gameType", Value(1)}}, 4},
        msg::CreateRoom{"Room 1234", 4, true, true, props, {"gameType"}}, msg::JoinRoom{"Room 1234"},
        msg::LeaveRoom{true}, msg::SetPlayerProperties{2, props}, msg::SetRoomProperties{props},
        msg::SetRoomFlags{false, false}, msg::LoadScene{"Desert"},
        msg::RpcRequest{200001, "RPCFireDummyMissile", RpcTarget::Others, 3.25, args},
        msg::InstantiateRequest{obj}, msg::DestroyRequest{200001}, msg::ViewStateRequest{200001, 2.0, args},
        msg::JoinLobby{}, msg::LeaveLobby{},
        msg::Welcome{1.0}, msg::TimeReply{1.0, 2.0},
        msg::JoinedRoom{"Room 1234", 4, true, true, props, {"gameType"}, "Desert", 1, 2, false, {player, player}, 2419200.5},
        msg::OperationFailed{Operation::JoinRandom, ErrorCode::kNoRandomMatchFound, "No match found"},
        msg::LeftRoom{}, msg::PlayerJoined{player}, msg::PlayerLeft{2, true}, msg::MasterChanged{1},
        msg::PlayerPropertiesChanged{2, props}, msg::RoomPropertiesChanged{1, props}, msg::RoomFlagsChanged{false, true},
        msg::SceneChanged{"Desert"}, msg::RpcEvent{200001, "TakeDamage", 2, 4.0, args}, msg::ObjectSpawned{obj},
        msg::ObjectDestroyed{200001}, msg::OwnerChanged{200001, 1}, msg::ViewStateEvent{200001, 2, 5.0, args},
        msg::RoomList{{{"Room 1234", 2, 4, true, {{"gameType", Value(1)}}}, {"Room 99", 4, 4, false, {}}}},
        msg::NickNameChanged{2, "Bo the Bold"},
    };
    int n = 0;
    for (const Message& m : seeds) {
        auto bytes = MessageCodec::Encode(m);
        // Binary mode keeps newline bytes from being translated on Windows. The file holds just
        // the encoded message, the same form DecodeFuzzer hands to Decode, and a seed of the same
        // name is overwritten.
        std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(n++), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::printf("wrote %d seeds\n", n);
    return 0;
}

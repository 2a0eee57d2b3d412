// The .NET side of the save-file checks: writes SaveData, UserData and Project with .NET's own
// BinaryFormatter, and reads back the files our writer produced. The expected values here must
// match Expected.hpp.
//   mono Assembly-CSharp.exe write DIR   writes DIR/peer_*.bin
//   mono Assembly-CSharp.exe check DIR   reads DIR/ours_*.bin, exit status 1 on any mismatch
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class SaveData {
    public double TotalCoins;
    public double CPS;
    public List<int> AllMinionsIndexes;
    public List<int> AllMinionsCellsIndexes;
    public int CurrentLevel;
    public int CurrentLevelProgress;
    public int LastUnlockedMinionIndex;
    public List<int> HowManyWasBoughtLst;
    public int MysteryBoxesCount;
    public List<int> AchievementsCurrLevelLst;
    public List<int> AchievementsCurrPointsLst;
    public List<bool> AchievementsRewardAvailableLst;
}

[Serializable]
public class UserData {
    public string username;
    public string user_id;
    public string user_token;
    public string address;
    public string private_key;
    public bool notification_on = true;
    public int last_minted_level;
    public int highest_minted_level;
    public int total_airdrop_count;
}

[Serializable]
public class Project {
    public string project_id;
    public int project_no;
    public string project_name;
    public string project_description;
    public string project_icon_url;
    public string collection_address;
    public int total_supply;
    public int minted_count;
    public bool is_live;
    public int remaining_count;
    public int burned_count;
}

// Every primitive kind, a struct written in place, object arrays with boxed values, nulls and
// references back to the root: written by .NET only, to check that we write the same bytes again.
[Serializable]
public struct Cell {
    public int Index;
    public short Level;
}

[Serializable]
public class Probe {
    public bool B = true;
    public byte U8 = 200;
    public sbyte I8 = -5;
    public char C = '\u00e9';
    public short I16 = -300;
    public ushort U16 = 60000;
    public int I32 = -123456;
    public uint U32 = 4000000000;
    public long I64 = -9000000000000;
    public ulong U64 = 18000000000000000000;
    public float F = 1.5f;
    public double D = -2.25;
    public decimal M = -12.50m;
    public DateTime T = new DateTime(2024, 2, 29, 13, 45, 0, DateTimeKind.Utc);
    public TimeSpan S = TimeSpan.FromSeconds(90);
    public string Name = "Zo\u00eb";
    public string Same;
    public string Nothing = null;
    public object[] Objs;
    public Cell Home;
    public Cell Away;
    public List<string> Words;
    public Probe Next;
    public int[] Many = new int[300];
    public object[] Sparse = new object[600];
}

public static class Peer {
    static int failures = 0;

    // Lists built from a collection have capacity == count and _version 0, as ours do.
    static List<int> Ints(params int[] v) { return new List<int>(v); }
    static List<bool> Bools(params bool[] v) { return new List<bool>(v); }

    // Built with Add: capacity beyond the count and a _version that counts the changes.
    static List<int> Grown(params int[] v) { var l = new List<int>(); foreach (var x in v) l.Add(x); return l; }

    static string LongText() {
        var s = "";
        for (int i = 0; i < 30; i++) s += "Zeile " + i + " – ";
        return s;
    }

    static SaveData FullSave() {
        var s = new SaveData();
        s.TotalCoins = 1.234567890123456789e20;
        s.CPS = 12345.678;
        s.AllMinionsIndexes = Ints(0, 3, 3, 7, 12, 504);
        s.AllMinionsCellsIndexes = Ints(0, 1, 2, 5, 9, 15);
        s.CurrentLevel = 4;
        s.CurrentLevelProgress = 17;
        s.LastUnlockedMinionIndex = 12;
        s.HowManyWasBoughtLst = Ints(1, 0, 2, int.MaxValue, -1);
        s.MysteryBoxesCount = 1;
        s.AchievementsCurrLevelLst = Ints(0, 1, 2);
        s.AchievementsCurrPointsLst = Ints(10, 20, int.MinValue);
        s.AchievementsRewardAvailableLst = Bools(true, false, true, true, false);
        return s;
    }

    static SaveData EmptySave() {
        var s = new SaveData();
        s.AllMinionsIndexes = new List<int>();
        s.AllMinionsCellsIndexes = new List<int>();
        s.HowManyWasBoughtLst = new List<int>();
        s.AchievementsCurrLevelLst = new List<int>();
        s.AchievementsCurrPointsLst = new List<int>();
        s.AchievementsRewardAvailableLst = new List<bool>();
        return s;
    }

    static SaveData GrownSave() {
        var s = FullSave();
        s.AllMinionsIndexes = Grown(0, 3, 3, 7, 12, 504);
        s.AllMinionsCellsIndexes = Grown(0, 1, 2, 5, 9, 15);
        var b = new List<bool>();
        foreach (var x in new[] { true, false, true, true, false }) b.Add(x);
        s.AchievementsRewardAvailableLst = b;
        return s;
    }

    static SaveData NullListsSave() {
        var s = FullSave();
        s.AllMinionsIndexes = null;
        s.HowManyWasBoughtLst = null;
        s.AchievementsRewardAvailableLst = null;
        return s;
    }

    static UserData User() {
        var u = new UserData();
        u.username = "";
        u.user_id = "user-42";
        u.user_token = "tök€n-✓ 漢字";
        u.address = "0xAbC123";
        u.private_key = "ключ-🔑";
        u.notification_on = false;
        u.last_minted_level = 7;
        u.highest_minted_level = 9;
        u.total_airdrop_count = 123;
        return u;
    }

    static Project Proj() {
        var p = new Project();
        p.project_id = "proj-äöü";
        p.project_no = 3;
        p.project_name = "Ünïcode Coll ✨";
        p.project_description = LongText();
        p.project_icon_url = "https://example.invalid/icon.png";
        p.collection_address = "0xdeadbeef";
        p.total_supply = 10000;
        p.minted_count = 1234;
        p.is_live = true;
        p.remaining_count = 8766;
        p.burned_count = 55;
        return p;
    }

    static Probe MakeProbe() {
        var p = new Probe();
        p.Same = p.Name;
        p.Objs = new object[] { 7, "x", null, null, null, p, 'q', 2.5 };
        p.Home.Index = 3;
        p.Home.Level = 9;
        p.Away.Index = -1;
        p.Words = new List<string>();
        p.Words.Add("a");
        p.Next = p;
        p.Sparse[599] = "end";
        return p;
    }

    static void Write(string dir, string name, object o) {
        using (var f = File.Create(Path.Combine(dir, name))) new BinaryFormatter().Serialize(f, o);
    }

    static T Read<T>(string dir, string name) {
        using (var f = File.OpenRead(Path.Combine(dir, name))) return (T)new BinaryFormatter().Deserialize(f);
    }

    static void Same(string file, string field, object got, object want) {
        if (!object.Equals(got, want)) {
            Console.Error.WriteLine(file + ": " + field + " is <" + got + ">, expected <" + want + ">");
            failures++;
        }
    }

    static void SameDouble(string file, string field, double got, double want) {
        Same(file, field, BitConverter.DoubleToInt64Bits(got), BitConverter.DoubleToInt64Bits(want));
    }

    static void SameList<T>(string file, string field, List<T> got, List<T> want) {
        if (got == null) { Console.Error.WriteLine(file + ": " + field + " is null"); failures++; return; }
        Same(file, field + ".Count", got.Count, want.Count);
        for (int i = 0; i < Math.Min(got.Count, want.Count); i++) Same(file, field + "[" + i + "]", got[i], want[i]);
    }

    static void CheckSave(string dir, string file, SaveData want) {
        var got = Read<SaveData>(dir, file);
        SameDouble(file, "TotalCoins", got.TotalCoins, want.TotalCoins);
        SameDouble(file, "CPS", got.CPS, want.CPS);
        SameList(file, "AllMinionsIndexes", got.AllMinionsIndexes, want.AllMinionsIndexes);
        SameList(file, "AllMinionsCellsIndexes", got.AllMinionsCellsIndexes, want.AllMinionsCellsIndexes);
        Same(file, "CurrentLevel", got.CurrentLevel, want.CurrentLevel);
        Same(file, "CurrentLevelProgress", got.CurrentLevelProgress, want.CurrentLevelProgress);
        Same(file, "LastUnlockedMinionIndex", got.LastUnlockedMinionIndex, want.LastUnlockedMinionIndex);
        SameList(file, "HowManyWasBoughtLst", got.HowManyWasBoughtLst, want.HowManyWasBoughtLst);
        Same(file, "MysteryBoxesCount", got.MysteryBoxesCount, want.MysteryBoxesCount);
        SameList(file, "AchievementsCurrLevelLst", got.AchievementsCurrLevelLst, want.AchievementsCurrLevelLst);
        SameList(file, "AchievementsCurrPointsLst", got.AchievementsCurrPointsLst, want.AchievementsCurrPointsLst);
        SameList(file, "AchievementsRewardAvailableLst", got.AchievementsRewardAvailableLst, want.AchievementsRewardAvailableLst);
    }

    static void CheckUser(string dir, string file, UserData want) {
        var got = Read<UserData>(dir, file);
        Same(file, "username", got.username, want.username);
        Same(file, "user_id", got.user_id, want.user_id);
        Same(file, "user_token", got.user_token, want.user_token);
        Same(file, "address", got.address, want.address);
        Same(file, "private_key", got.private_key, want.private_key);
        Same(file, "notification_on", got.notification_on, want.notification_on);
        Same(file, "last_minted_level", got.last_minted_level, want.last_minted_level);
        Same(file, "highest_minted_level", got.highest_minted_level, want.highest_minted_level);
        Same(file, "total_airdrop_count", got.total_airdrop_count, want.total_airdrop_count);
    }

    static void CheckProject(string dir, string file, Project want) {
        var got = Read<Project>(dir, file);
        Same(file, "project_id", got.project_id, want.project_id);
        Same(file, "project_no", got.project_no, want.project_no);
        Same(file, "project_name", got.project_name, want.project_name);
        Same(file, "project_description", got.project_description, want.project_description);
        Same(file, "project_icon_url", got.project_icon_url, want.project_icon_url);
        Same(file, "collection_address", got.collection_address, want.collection_address);
        Same(file, "total_supply", got.total_supply, want.total_supply);
        Same(file, "minted_count", got.minted_count, want.minted_count);
        Same(file, "is_live", got.is_live, want.is_live);
        Same(file, "remaining_count", got.remaining_count, want.remaining_count);
        Same(file, "burned_count", got.burned_count, want.burned_count);
    }

    public static int Main(string[] args) {
        if (args.Length != 2 || (args[0] != "write" && args[0] != "check")) {
            Console.Error.WriteLine("usage: Assembly-CSharp.exe write|check DIR");
            return 2;
        }
        string dir = args[1];
        try {
            if (args[0] == "write") {
                Directory.CreateDirectory(dir);
                Write(dir, "peer_savedata.bin", FullSave());
                Write(dir, "peer_savedata_empty.bin", EmptySave());
                Write(dir, "peer_savedata_grown.bin", GrownSave());
                Write(dir, "peer_savedata_nulls.bin", NullListsSave());
                Write(dir, "peer_userdata.bin", User());
                Write(dir, "peer_project.bin", Proj());
                Write(dir, "peer_probe.bin", MakeProbe());
                return 0;
            }
            CheckSave(dir, "ours_savedata.bin", FullSave());
            CheckSave(dir, "ours_savedata_empty.bin", EmptySave());
            CheckUser(dir, "ours_userdata.bin", User());
            CheckProject(dir, "ours_project.bin", Proj());
        } catch (Exception e) {
            Console.Error.WriteLine("peer failed: " + e);
            return 1;
        }
        if (failures > 0) { Console.Error.WriteLine(failures + " mismatches"); return 1; }
        Console.WriteLine("peer read every file as expected");
        return 0;
    }
}

// The save record as the game's code library declares it, for the reference .NET
// serialiser. Member order is the file's order: do not reorder.
using System;
using System.Collections.Generic;

[Serializable]
public class PlayerCar
{
    public int ID;
    public int UnlockPrice;
    public int UpgradePrice;
    public int UpgradeLevel;
    public float Speed;
    public float Acceleration;
    public float Control;
    public float N2O;
    public bool isLocked;
    public bool isFullyUpgraded;
}

[Serializable]
public class PlayerEnvironment
{
    public int ID;
    public int UnlockPrice;
    public bool isLocked;
}

[Serializable]
public class PlayerDataSerializeable
{
    public int PlayerGold = 10000;
    public int PlayerCash = 100000;
    public int NitrosCount = 4;
    public int Rank = 1;
    public int xpoints = 0;
    public List<PlayerCar> CarsList;
    public List<PlayerEnvironment> envioronmentList;
    public int CurrentSelectedVehicle = 1;
    public int CurrentMode = 1;
    public int CurrentEnvironment = 1;
    public int SelectedControl = 0;
    public int currentSelectLevel = 1;
    public int LastUnlockedLevel = 1;
    public bool isSoundOn = true;
    public bool isHighQuality = false;
    public bool isRemoveAds = false;
    public List<float> BestTime;
    public int LastWinCount = 0;
    public string playerName = "Player";
    public bool isPlayerNameSet = false;
    public int multiplayerLevel = 0;
    public bool isNotFirstTime = false;
    public bool isRateUSDone = false;
    public string countryCode = "";
}

// A class touching every kind of value the format carries, for the kit's own checks.
[Serializable]
public class ProbeItem
{
    public int Number;
    public string Label;
    public ProbeItem Next;
}

[Serializable]
public struct ProbePoint
{
    public float X;
    public float Y;
}

[Serializable]
public class Probe
{
    public bool B;
    public byte U8;
    public sbyte S8;
    public char C;
    public short I16;
    public ushort U16;
    public int I32;
    public uint U32;
    public long I64;
    public ulong U64;
    public float F;
    public double D;
    public decimal M;
    public TimeSpan T;
    public DateTime When;
    public string Text;
    public string Shared;
    public string Again;
    public string Missing;
    public int[] Ints;
    public double[] Doubles;
    public byte[] Bytes;
    public char[] Chars;
    public string[] Words;
    public object[] Things;
    public ProbeItem[] Items;
    public List<int> IntList;
    public List<string> StringList;
    public List<ProbeItem> ItemList;
    public int[,] Grid;
    public int[][] Jagged;
    public ProbePoint Point;
    public Probe Self;
}
